// What a wheel feels of the ground it touches: how much of the tyre's grip
// the surface gives and how much it holds back a rolling wheel. The terrain
// carries one per height sample; any other collider one for all of it.
#pragma once

#include <string>

namespace moto {

struct GroundMaterial {
  std::string name = "default";    // "dirt", "grass", "sand", "mud", "rock": for sounds and effects
  float grip = 1.0f;               // share of the tyre's friction (both curves' stiffness), 0 .. 2
  float rollingResistance = 0.0f;  // force against rolling per newton of load (a coefficient)
  float sinkage = 0.0f;  // more of it per m/s of rolling speed: soft ground ploughed by a fast wheel
};

}  // namespace moto
