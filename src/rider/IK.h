// A simple hand and gaze IK for display models: the right hand reaches for
// one object and the head looks at another while `ikActive` is on.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorIKReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace moto {

class IK : public Behaviour, public AnimatorIKReceiver {
 public:
  Ref<Animator> animator;
  bool ikActive = false;
  Ref<Transform> rightHandObj, lookObj;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;
};

}  // namespace moto
