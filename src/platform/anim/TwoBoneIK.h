// Analytic two-bone IK for the rider's arms and legs: the upper bone, the
// middle joint (elbow, knee) and the end (hand, foot) reach for a goal by the
// law of cosines, bending towards a bend direction.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Transform.h"

namespace moto {

struct TwoBoneGoal {
  // World position and rotation the end bone reaches for.
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // 0 keeps the animated pose, 1 reaches the goal; between, the end moves
  // that far along the straight line from its animated position.
  float positionWeight = 0.0f;
  // 0 keeps the end's animated rotation, 1 gives it `rotation` (slerp).
  float rotationWeight = 0.0f;
  // World direction the middle joint should point to (knees forward,
  // elbows out and down), and how strongly it overrides the animated bend
  // (0..1, scaled by positionWeight so a small weight moves the limb little).
  Vec3 bendDirection{0.0f, 0.0f, 1.0f};
  float bendWeight = 1.0f;
};

// Rotates `upper` and `lower` (and `end` for the rotation goal) so that the
// end reaches the goal. A goal out of reach stretches the limb straight
// towards it; one too close folds it as far as the bone lengths allow.
// `lower` must be a child of `upper` and `end` of `lower` (nothing happens
// otherwise); local positions are never changed.
void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal);
// The same on a copy of the poses (PoseTree nodes), to the bit.
class PoseTree;
void SolveTwoBoneIK(PoseTree& tree, int upper, int lower, int end, const TwoBoneGoal& goal);

}  // namespace moto
