// The two-bone solver. Stages, all in world space:
//   1. bend: turn the middle joint about the limb's bend axis until the
//      root-to-end distance is the target's (law of cosines), and turn the
//      upper bone about the same axis by the matching root angle;
//   2. swing: turn the upper bone so the end points at the target;
//   3. twist: turn the whole limb about the root-to-target line until the
//      middle joint points along the bend direction.
// Bending about the plane's own axis keeps a knee's hinge a hinge.
#include "platform/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "common/Interp.h"
#include "common/Rotation.h"
#include "platform/anim/PoseTree.h"

namespace moto {
namespace {

// Part of v at right angles to the unit vector n.
Vec3 Perpendicular(const Vec3& v, const Vec3& n) { return v - n * glm::dot(v, n); }

// Angle between two vectors, radians; atan2 keeps it exact near 0 and pi
// where acos loses half its digits.
float AngleOf(const Vec3& u, const Vec3& v) {
  return std::atan2(glm::length(glm::cross(u, v)), glm::dot(u, v));
}

// Law of cosines: the angle opposite side c in a triangle of sides a, b, c.
float OppositeAngle(float a, float b, float c) {
  return std::acos(std::clamp((a * a + b * b - c * c) / (2.0f * a * b), -1.0f, 1.0f));
}

Vec3 NormalizedOr(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// Any unit vector at right angles to the unit vector n.
Vec3 AnyPerpendicular(const Vec3& n) {
  return glm::normalize(glm::cross(n, std::fabs(n.x) < 0.9f ? kRight : kUp));
}

// The limb in world space, found from one walk up the tree: the parent's
// world matrix and rotation, then the chain's own local poses.
struct Chain {
  Vec3 a, b, c;         // world positions of upper, lower and end
  Quat parentRotation;  // world rotation of the upper bone's parent
  Quat upperWorld, lowerWorld;
  float lab, lbc;
};

// P reads and sets poses: TransformPoses (the bones themselves) or a
// PoseTree (a copy); the arithmetic is the same either way.
template <class P>
Mat4 LocalMatrix(P& poses, typename P::Node t) {
  return glm::translate(Mat4(1.0f), poses.LocalPosition(t)) * glm::mat4_cast(poses.LocalRotation(t)) *
         glm::scale(Mat4(1.0f), poses.LocalScale(t));
}

template <class P>
Chain Measure(P& poses, typename P::Node upper, typename P::Node lower, typename P::Node end) {
  const typename P::Node parent = poses.Parent(upper);
  const bool hasParent = poses.Valid(parent);
  const Mat4 p = hasParent ? poses.LocalToWorld(parent) : Mat4(1.0f);
  const Mat4 mu = p * LocalMatrix(poses, upper);
  const Mat4 ml = mu * LocalMatrix(poses, lower);
  Chain ch;
  ch.a = Vec3(p * Vec4(poses.LocalPosition(upper), 1.0f));
  ch.b = Vec3(mu * Vec4(poses.LocalPosition(lower), 1.0f));
  ch.c = Vec3(ml * Vec4(poses.LocalPosition(end), 1.0f));
  ch.parentRotation = hasParent ? poses.Rotation(parent) : IdentityQuat();
  ch.upperWorld = ch.parentRotation * poses.LocalRotation(upper);
  ch.lowerWorld = ch.upperWorld * poses.LocalRotation(lower);
  ch.lab = glm::length(ch.b - ch.a);
  ch.lbc = glm::length(ch.c - ch.b);
  return ch;
}

// The side the middle joint bends to, at right angles to the root-end line
// `axis`: the animated bend where the limb is bent, else the goal's.
Vec3 CurrentBend(const Chain& ch, const Vec3& axis, const Vec3& bendGoal) {
  const Vec3 bend = Perpendicular(ch.b - ch.a, axis);
  if (glm::length(bend) > 1e-4f * ch.lab) return glm::normalize(bend);
  return NormalizedOr(Perpendicular(bendGoal, axis), AnyPerpendicular(axis));
}

// Stage 3: the rotation about the root-target line that brings the middle
// joint (offset `knee` from the root) round to `bend`.
Quat Twist(const Vec3& knee, const Vec3& bend, const Vec3& toTarget) {
  const Vec3 n = NormalizedOr(toTarget, kUp);
  const Vec3 k = Perpendicular(knee, n), d = Perpendicular(bend, n);
  if (glm::length(k) < 1e-6f || glm::length(d) < 1e-6f) return IdentityQuat();
  const float angle = std::atan2(glm::dot(glm::cross(k, d), n), glm::dot(k, d));
  return glm::angleAxis(angle, n);
}

// Returns the lower bone's new world rotation.
template <class P>
Quat SolvePosition(P& poses, typename P::Node upper, typename P::Node lower, const Chain& ch,
                   const TwoBoneGoal& g, float weight) {
  const Vec3 target = ch.c + (g.position - ch.c) * weight;
  const Vec3 ac = ch.c - ch.a;
  const Vec3 acDir = NormalizedOr(ac, AnyPerpendicular(kUp));
  const Vec3 bendGoal = NormalizedOr(g.bendDirection, kForward);
  const Vec3 bendNow = CurrentBend(ch, acDir, bendGoal);
  const Vec3 axis = glm::normalize(glm::cross(acDir, bendNow));

  // Stage 1. Reach runs from the folded limb |lab - lbc| to the straight one.
  const float reach =
      std::clamp(glm::length(target - ch.a), std::max(std::fabs(ch.lab - ch.lbc), 1e-4f), ch.lab + ch.lbc);
  const float rootAngle = OppositeAngle(ch.lab, reach, ch.lbc);
  const float midAngle = OppositeAngle(ch.lab, ch.lbc, reach);
  const Quat bendMid = glm::angleAxis(midAngle - AngleOf(ch.a - ch.b, ch.c - ch.b), axis);
  const Quat bendRoot = glm::angleAxis(rootAngle - AngleOf(ac, ch.b - ch.a), axis);
  const Vec3 endAfterBend = bendRoot * (ch.b - ch.a + bendMid * (ch.c - ch.b));

  // Stages 2 and 3.
  const Vec3 toTarget = target - ch.a;
  const Quat swing = FromToRotation(endAfterBend, toTarget);
  const Vec3 knee = swing * (bendRoot * (ch.b - ch.a));
  const float bendShare = Clamp01(g.bendWeight) * weight;
  const Vec3 bendWanted = NormalizedOr(bendNow + (bendGoal - bendNow) * bendShare, bendGoal);
  const Quat turn = Twist(knee, bendWanted, toTarget) * swing * bendRoot;

  poses.SetLocalRotation(upper, glm::inverse(ch.parentRotation) * turn * ch.upperWorld);
  // The limb's later turns cancel out of the lower bone's local rotation.
  poses.SetLocalRotation(lower, glm::inverse(ch.upperWorld) * bendMid * ch.lowerWorld);
  return turn * bendMid * ch.lowerWorld;
}

template <class P>
void Solve(P& poses, typename P::Node upper, typename P::Node lower, typename P::Node end,
           const TwoBoneGoal& goal) {
  const float positionWeight = Clamp01(goal.positionWeight);
  const float rotationWeight = Clamp01(goal.rotationWeight);
  if (positionWeight <= 0.0f && rotationWeight <= 0.0f) return;
  if (poses.Parent(lower) != upper || poses.Parent(end) != lower) return;  // not a chain
  const Chain ch = Measure(poses, upper, lower, end);
  Quat lowerWorld = ch.lowerWorld;
  if (positionWeight > 0.0f && ch.lab > 1e-5f && ch.lbc > 1e-5f)
    lowerWorld = SolvePosition(poses, upper, lower, ch, goal, positionWeight);
  if (rotationWeight > 0.0f) {
    const Quat endWorld = lowerWorld * poses.LocalRotation(end);
    poses.SetLocalRotation(end, glm::inverse(lowerWorld) * Slerp(endWorld, goal.rotation, rotationWeight));
  }
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal) {
  TransformPoses poses;
  Solve(poses, &upper, &lower, &end, goal);
}

void SolveTwoBoneIK(PoseTree& tree, int upper, int lower, int end, const TwoBoneGoal& goal) {
  Solve(tree, upper, lower, end, goal);
}

}  // namespace moto
