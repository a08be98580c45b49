// The edges act on the bikes' bodies once per physics step, after the
// bikes have set their forces: the speed into an edge is turned back at
// `bounce` of itself and the speed along it drags, so a bike that runs wide
// loses pace and comes back onto the track.
#include "race/CourseFence.h"

#include <cmath>

#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace moto {

void CourseFence::FixedUpdate() {
  const float dt = engine().time().deltaTime;
  for (MBike* bike : engine().FindObjectsOfType<MBike>()) {
    Rigidbody* body = bike->rb.get();
    if (!body || body->isKinematic()) continue;
    const Vec3 p = bike->transform().position();
    for (const FenceSegment& s : segments) {
      const Vec3 d = p - s.centre;
      if (std::fabs(glm::dot(d, s.along)) > s.halfLength) continue;
      const float w = glm::dot(d, s.inward);  // m on the bike's side of the line
      if (w > reach || w < -depth || std::fabs(d.y) > s.height) continue;
      Push(*body, s, dt);
      break;  // one edge per bike and step: the joins of two pieces do not push twice
    }
  }
}

void CourseFence::Push(Rigidbody& body, const FenceSegment& s, float dt) const {
  Vec3 v = body.velocity();
  const float into = -glm::dot(v, s.inward);
  if (into > 0.0f) v += s.inward * ((1.0f + bounce) * into);
  const float alongSpeed = glm::dot(v, s.along);
  v -= s.along * (alongSpeed * (1.0f - 1.0f / (1.0f + rubDrag * dt)));
  body.SetVelocity(v);
}

}  // namespace moto
