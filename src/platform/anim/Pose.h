// A posture of the rig as data: a local rotation for every bone and the
// hips' position in the armature. Poses blend bone by bone (slerp), so a
// rider can be half tucked or leaning a little.
#pragma once

#include <array>
#include <string>

#include "common/MathTypes.h"
#include "platform/anim/HumanBone.h"

namespace moto {

struct Pose {
  std::string name;
  // Local rotation of each bone; the bind pose is all identities.
  std::array<Quat, kHumanBoneCount> rotations;
  // The hips bone's local position under "Armature", metres.
  Vec3 hipsPosition{0.0f};

  Pose();
  explicit Pose(std::string poseName, const Vec3& hips = Vec3(0.0f));

  Quat& operator[](HumanBone b) { return rotations[BoneIndex(b)]; }
  const Quat& operator[](HumanBone b) const { return rotations[BoneIndex(b)]; }
  // Sets a bone's local rotation from Euler angles in degrees (z, then x,
  // then y: x bends forward, y turns towards +x, z rolls towards -x).
  Pose& Set(HumanBone b, float x, float y, float z);
  // Sets the bone and, mirrored, the same bone on the other side.
  Pose& SetBothSides(HumanBone leftBone, float x, float y, float z);
};

// Moves `into` towards `to` by `t` (0..1) on the bones of `mask`: rotations
// by slerp, the hips position linearly (when the hips are in the mask).
void BlendPose(Pose& into, const Pose& to, float t, BoneMask mask = kAllBones);

// The pose seen in a mirror at x = 0: left and right bones exchanged, each
// rotation reflected (turns and rolls change sign).
Pose MirrorPose(const Pose& pose, std::string name);
Quat MirrorRotation(const Quat& q);

}  // namespace moto
