// The look-at solver. The spine, chest and neck each take a share of one turn
// about a fixed world axis; the head then turns whatever remains, measured
// from its new position, so the gaze ends on the point.
#include "platform/anim/LookAtIK.h"

#include <algorithm>
#include <cmath>

#include "common/Interp.h"
#include "common/Rotation.h"
#include "platform/anim/PoseTree.h"

namespace moto {
namespace {

// The turn from `forward` towards `toPoint`, its angle clamped and scaled by
// the weight; identity when there is nothing to turn.
Quat GazeTurn(const Vec3& forward, const Vec3& toPoint, float weight, float maxAngleDeg) {
  if (glm::length(toPoint) < 1e-5f) return IdentityQuat();
  const Vec3 f = glm::normalize(forward), d = glm::normalize(toPoint);
  const Vec3 axisRaw = glm::cross(f, d);
  const float angle = std::atan2(glm::length(axisRaw), glm::dot(f, d));
  if (angle < 1e-6f) return IdentityQuat();
  Vec3 axis = glm::length(axisRaw) > 1e-6f
                  ? glm::normalize(axisRaw)
                  : glm::normalize(glm::cross(f, std::fabs(f.y) < 0.9f ? kUp : kRight));
  return glm::angleAxis(std::min(angle, maxAngleDeg * kDeg2Rad) * weight, axis);
}

// Turns a bone by `share` of `turn` about the turn's own axis, in world space.
// P is TransformPoses (the bones) or a PoseTree (a copy of them).
template <class P>
void TurnBy(P& poses, typename P::Node bone, const Quat& turn, float share) {
  if (!poses.Valid(bone) || share <= 0.0f) return;
  poses.SetRotation(bone, Slerp(IdentityQuat(), turn, share) * poses.Rotation(bone));
}

template <class P>
void Solve(P& poses, typename P::Node spine, typename P::Node chest, typename P::Node neck,
           typename P::Node head, const LookAtGoal& goal, const LookAtSettings& settings) {
  const float weight = Clamp01(goal.weight);
  if (!poses.Valid(head) || weight <= 0.0f) return;
  const Vec3 forward0 = poses.Rotation(head) * kForward;
  const float maxAngle = std::max(settings.maxAngle, 0.0f);
  const Quat turn = GazeTurn(forward0, goal.position - poses.Position(head), weight, maxAngle);
  const float body = Clamp01(goal.bodyWeight);
  TurnBy(poses, spine, turn, 0.5f * body);
  TurnBy(poses, chest, turn, 0.5f * body);
  TurnBy(poses, neck, turn, (1.0f - body) * Clamp01(settings.neckShare));
  // The body's turn moved the head a little: aim again from where it is now,
  // still measured from its animated direction so weight and cone hold.
  const Quat fromAnimated = GazeTurn(forward0, goal.position - poses.Position(head), weight, maxAngle);
  const Vec3 wanted = fromAnimated * forward0;
  const Vec3 now = poses.Rotation(head) * kForward;
  poses.SetRotation(head, FromToRotation(now, wanted) * poses.Rotation(head));
}

}  // namespace

void SolveLookAt(const LookAtBones& bones, const LookAtGoal& goal, const LookAtSettings& settings) {
  TransformPoses poses;
  Solve(poses, bones.spine, bones.chest, bones.neck, bones.head, goal, settings);
}

void SolveLookAt(PoseTree& tree, const LookAtNodes& nodes, const LookAtGoal& goal,
                 const LookAtSettings& settings) {
  Solve(tree, nodes.spine, nodes.chest, nodes.neck, nodes.head, goal, settings);
}

}  // namespace moto
