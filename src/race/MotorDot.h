// Mini-map markers: each bike's marker floats 750 m up above its bike, so
// only the overhead map camera sees it; a crashed bike's marker waits where
// the bike was until it is put back on the track.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class MBike;

inline constexpr float kMapMarkerHeight = 750.0f;  // world units

class MotorDot : public Behaviour {
 public:
  Ref<MBike> Motor;
  float x = 0.0f, z = 0.0f;

  void Start() override;
  void Update() override;
};

class Aidot : public Behaviour {
 public:
  Ref<MBike> AiMotor;

  void Update() override;
};

}  // namespace moto
