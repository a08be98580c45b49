/*
 * Each IK pass copies the poses of two target objects into the animator's gaze and right-hand
 * goals at full weight, or zeroes those weights while switched off.
 */
#include "rider/IK.h"

#include "platform/core/GameObject.h"

namespace moto {

void IK::Start() { animator = GetComponent<Animator>(); }

void IK::OnAnimatorIK(int /*layerIndex*/) {
  Animator* a = animator.get();
  if (!a) return;
  if (!ikActive) {
    a->SetIKPositionWeight(IKGoal::RightHand, 0.0f);
    a->SetIKRotationWeight(IKGoal::RightHand, 0.0f);
    a->SetLookAtWeight(0.0f);
    return;
  }
  // The two targets are independent: with only one set, just that half is driven.
  if (Transform* l = lookObj.get()) {
    a->SetLookAtWeight(1.0f);
    a->SetLookAtPosition(l->position());
  }
  if (Transform* h = rightHandObj.get()) {
    a->SetIKPositionWeight(IKGoal::RightHand, 1.0f);
    a->SetIKRotationWeight(IKGoal::RightHand, 1.0f);
    a->SetIKPosition(IKGoal::RightHand, h->position());
    a->SetIKRotation(IKGoal::RightHand, h->rotation());
  }
}

}  // namespace moto
