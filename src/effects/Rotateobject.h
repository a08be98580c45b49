// A prop that spins about its own vertical axis (coins, the garage turntable),
// each one starting at a random angle so a row of them never turns in step.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Rotateobject : public Behaviour {
 public:
  float speed = 0.0f;  // degrees per second of game time

  void Start() override;
  void Update() override;
};

}  // namespace moto
