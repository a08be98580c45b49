/*
 * Makes each Rigidbody below this object kinematic, so that gravity and forces can't move the
 * display model; passing true includes inactive children, which then hold still if switched on
 * later.
 */
#include "rider/garageAdamAgrlik.h"

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace moto {

void garageAdamAgrlik::Start() {
  for (Rigidbody* b : gameObject().GetComponentsInChildren<Rigidbody>(true)) {
    b->SetKinematic(true);
    b->interpolation = RigidbodyInterpolation::Interpolate;
    b->SetMass(10.0f);
    b->drag = 0.1f;
    b->angularDrag = 0.001f;
    b->useGravity = false;
  }
  for (CharacterJoint* j : gameObject().GetComponentsInChildren<CharacterJoint>(true))
    j->enableProjection = true;
}

}  // namespace moto
