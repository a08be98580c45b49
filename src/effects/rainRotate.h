// Keeps the rain's slant fixed against the camera's heading: each frame the
// rain turns by the opposite of the camera's yaw from its own starting angles.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class rainRotate : public Behaviour {
 public:
  Ref<GameObject> Cam;
  Vec3 cur{0.0f};  // degrees: the rain's own local Euler angles at the start

  void Start() override;
  void Update() override;
};

}  // namespace moto
