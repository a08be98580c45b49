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

namespace {
constexpr float kFenceCell = 8.0f;  // m, the side of the grid's squares
}  // namespace

void CourseFence::FixedUpdate() {
  const float dt = engine().time().deltaTime;
  for (MBike* bike : engine().FindObjectsOfType<MBike>()) {
    Rigidbody* body = bike->rb.get();
    if (!body || body->isKinematic()) continue;
    float w = 0.0f;  // m on the bike's side of the line
    // One edge per bike and step: the joins of two pieces, and a bend's
    // pieces overlapping on its outside, do not push twice.
    const bool flying = bike->isFrontWheelInAir && bike->isRearWheelInAir;
    if (const FenceSegment* s = Touched(bike->transform().position(), &w, flying))
      Push(*bike, *s, reach - w, dt);
  }
}

bool CourseFence::Touches(const FenceSegment& s, const Vec3& p, float* w, bool flying) const {
  const Vec3 d = p - s.centre;
  if (std::fabs(glm::dot(d, s.along)) > s.halfLength) return false;
  *w = glm::dot(d, s.inward);
  const float above = flying ? std::max(s.height, airHeight) : s.height;
  return !(*w > reach || *w < -depth || d.y < -s.height || d.y > above);
}

// The first piece in the list that the bike at p touches.
const FenceSegment* CourseFence::Touched(const Vec3& p, float* w, bool flying) const {
  if (!grid_.built || grid_.data != segments.data() || grid_.size != segments.size() ||
      grid_.reach != reach || grid_.depth != depth)
    BuildGrid();
  const bool finite = std::isfinite(p.x) && std::isfinite(p.z);
  if (!grid_.usable || !finite) {
    for (const FenceSegment& s : segments)
      if (Touches(s, p, w, flying)) return &s;
    return nullptr;
  }
  const float gx = std::floor((p.x - grid_.minX) / kFenceCell),
              gz = std::floor((p.z - grid_.minZ) / kFenceCell);
  if (gx < 0.0f || gz < 0.0f || gx >= static_cast<float>(grid_.nx) || gz >= static_cast<float>(grid_.nz))
    return nullptr;
  const std::size_t cell =
      static_cast<std::size_t>(gz) * static_cast<std::size_t>(grid_.nx) + static_cast<std::size_t>(gx);
  for (std::uint32_t k = grid_.start[cell]; k < grid_.start[cell + 1]; ++k) {
    const FenceSegment& s = segments[grid_.items[k]];
    if (Touches(s, p, w, flying)) return &s;
  }
  return nullptr;
}

namespace {
struct FenceBox {
  float x0, z0, x1, z1;
};

// A piece can only touch a bike inside its box on the ground: along it by
// its half length, across it by `across` (the larger of the reach and the
// depth), with a margin for rounding. The reach is a parallelogram:
// d = M^-1 (u, v), u = along . d within the half length, v = inward . d
// within `across`; the box is that of its four corners. False for a piece
// whose axes are not flat or nearly parallel: it cannot be boxed so.
bool PieceBox(const FenceSegment& s, float across, FenceBox* out) {
  const float det = s.along.x * s.inward.z - s.along.z * s.inward.x;
  const float hl = std::fabs(s.halfLength);
  const bool flat = s.along.y == 0.0f && s.inward.y == 0.0f;
  if (!flat || !(std::fabs(det) > 0.1f) || !std::isfinite(s.centre.x) || !std::isfinite(s.centre.z) ||
      !(hl < 1e5f) || !(across < 1e5f))
    return false;
  FenceBox box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const float u : {-hl, hl})
    for (const float v : {-across, across}) {
      const float dx = (s.inward.z * u - s.along.z * v) / det, dz = (-s.inward.x * u + s.along.x * v) / det;
      box = {std::min(box.x0, dx), std::min(box.z0, dz), std::max(box.x1, dx), std::max(box.z1, dz)};
    }
  const float margin = 0.5f + 0.01f * (box.x1 - box.x0 + box.z1 - box.z0);
  *out = {s.centre.x + box.x0 - margin, s.centre.z + box.z0 - margin, s.centre.x + box.x1 + margin,
          s.centre.z + box.z1 + margin};
  return true;
}
}  // namespace

// Unless every piece can be boxed (PieceBox), the fence walks them all.
void CourseFence::BuildGrid() const {
  grid_ = Grid{};
  grid_.built = true;
  grid_.data = segments.data();
  grid_.size = segments.size();
  grid_.reach = reach;
  grid_.depth = depth;
  if (segments.empty() || segments.size() > 0xffffffffu) return;
  const float across = std::max(std::max(reach, depth), 0.0f);
  if (!std::isfinite(across)) return;
  std::vector<FenceBox> boxes(segments.size());
  float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (!PieceBox(segments[k], across, &boxes[k])) return;
    minX = std::min(minX, boxes[k].x0);
    minZ = std::min(minZ, boxes[k].z0);
    maxX = std::max(maxX, boxes[k].x1);
    maxZ = std::max(maxZ, boxes[k].z1);
  }
  const double nx = std::floor((maxX - minX) / kFenceCell) + 1.0,
               nz = std::floor((maxZ - minZ) / kFenceCell) + 1.0;
  if (nx * nz > 4.0e6) return;  // a course far larger than any track: walk them all
  grid_.minX = minX;
  grid_.minZ = minZ;
  grid_.nx = static_cast<int>(nx);
  grid_.nz = static_cast<int>(nz);
  const auto cells = static_cast<std::size_t>(grid_.nx) * static_cast<std::size_t>(grid_.nz);
  const auto each = [&](const FenceBox& b, auto&& f) {
    const int i0 = static_cast<int>((b.x0 - minX) / kFenceCell),
              i1 = static_cast<int>((b.x1 - minX) / kFenceCell);
    const int j0 = static_cast<int>((b.z0 - minZ) / kFenceCell),
              j1 = static_cast<int>((b.z1 - minZ) / kFenceCell);
    for (int j = std::max(j0, 0); j <= std::min(j1, grid_.nz - 1); ++j)
      for (int i = std::max(i0, 0); i <= std::min(i1, grid_.nx - 1); ++i)
        f(static_cast<std::size_t>(j) * static_cast<std::size_t>(grid_.nx) + static_cast<std::size_t>(i));
  };
  std::vector<std::uint32_t> count(cells + 1, 0);
  for (const FenceBox& b : boxes) each(b, [&](std::size_t c) { ++count[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) count[c + 1] += count[c];
  grid_.start = count;
  grid_.items.resize(count[cells]);
  for (std::size_t k = 0; k < boxes.size(); ++k)
    each(boxes[k], [&](std::size_t c) { grid_.items[count[c]++] = static_cast<std::uint32_t>(k); });
  grid_.usable = true;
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
  if (s.firm && inside > firmDepth) {
    const float back = std::min(maxPushOut, (inside - firmDepth) / firmTime);
    v += s.inward * std::max(0.0f, back - glm::dot(v, s.inward));
  }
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
