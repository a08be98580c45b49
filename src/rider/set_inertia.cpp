#include "rider/set_inertia.h"

#include "common/Rotation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace moto {

// Seat height and set-back under the rider, tilted forward 25 degrees; the
// swing limits let it rock side to side (15 degrees, springy) more than
// fore and aft (3 degrees).
void set_inertia::Start() {
  transform().SetLocalPosition(Vec3(0.0f, 0.582f, -0.258f));
  transform().SetLocalRotation(Euler(25.0f, 0.0f, 0.0f));
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetMass(1.0f);
    rb->drag = 0.1f;
    rb->angularDrag = 0.1f;
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    rb->collisionDetectionMode = CollisionDetectionMode::Discrete;
  }
  if (CharacterJoint* j = GetComponent<CharacterJoint>()) {
    j->lowTwistLimit.limit = -5.0f;
    j->highTwistLimit.limit = 5.0f;
    j->swing1Limit = {15.0f, 0.7f};
    j->swing2Limit = {3.0f, 0.2f};
    j->enableProjection = true;
  }
}

}  // namespace moto
