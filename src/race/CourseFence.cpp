// The edges act on the bikes' bodies once per physics step, after the bikes
// have set their forces. The speed into an edge is stopped (never sent back:
// a bike held on the throttle against a fence then slides along it instead
// of bouncing off and back in), the speed along it rubs off, a bike aimed
// into the edge is turned along it, and a hard head-on hit is a crash.
#include "race/CourseFence.h"

#include <algorithm>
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
      Push(*bike, s, reach - w, dt);
      break;  // one edge per bike and step: the joins of two pieces do not push twice
    }
  }
}

void CourseFence::Push(MBike& bike, const FenceSegment& s, float inside, float dt) const {
  Rigidbody& body = *bike.rb;
  Vec3 v = body.velocity();
  const float out = glm::dot(v, s.inward);
  const float into = std::max(0.0f, -out);
  const float flat = std::sqrt(v.x * v.x + v.z * v.z);
  // Head-on and fast: the rider goes over the bars (the crash keeps the
  // speed of the step before, so the rider is thrown on over the edge).
  if (into > crashSpeed && into > crashSine * flat && !bike.crashed) bike.crashed = true;
  // Stopped by the edge's give, and eased back out when pressed into it.
  // Past firmDepth the edge is firm: nothing goes further in.
  const float give = inside > firmDepth ? 0.0f : 1.0f / (1.0f + softness * dt);
  const float stopped = into * (1.0f - give);
  const float wanted = std::min(maxPushOut, pushOut * inside);
  v += s.inward * (into > 0.0f ? stopped : std::max(0.0f, wanted - out));
  // The rub: what the edge stopped, as friction, and a drag while touching.
  const float along = glm::dot(v, s.along);
  const float rubbed = std::max(0.0f, std::fabs(along) - friction * stopped) / (1.0f + rubDrag * dt);
  v += s.along * (std::copysign(rubbed, along) - along);
  body.SetVelocity(v);
  if (!bike.crashed) TurnAlong(body, bike.transform().forward(), s, along);
}

// A bike aimed into the edge at a glancing angle yaws towards the way it
// slides, so the tyres roll along the fence instead of scrubbing sideways
// into it; one aimed away (the rider steering off) is left to its rider.
void CourseFence::TurnAlong(Rigidbody& body, const Vec3& forward, const FenceSegment& s, float along) const {
  Vec3 f(forward.x, 0.0f, forward.z);
  if (glm::dot(f, s.inward) >= 0.0f || glm::length(f) < 1e-3f) return;
  f = glm::normalize(f);
  if (-glm::dot(f, s.inward) > crashSine) return;  // nosed in head-on: it stops, not spins
  const Vec3 to = along >= 0.0f ? s.along : -s.along;
  const float angle = std::atan2(glm::dot(glm::cross(f, to), Vec3(0, 1, 0)), glm::dot(f, to));
  Vec3 w = body.angularVelocity();
  w.y = angle * turnRate;
  body.SetAngularVelocity(w);
}

}  // namespace moto
