// Pose data, blending and mirroring.
#include "platform/anim/Pose.h"

#include <utility>

#include "common/Interp.h"
#include "common/Rotation.h"

namespace moto {

Pose::Pose() { rotations.fill(IdentityQuat()); }

Pose::Pose(std::string poseName, const Vec3& hips) : Pose() {
  name = std::move(poseName);
  hipsPosition = hips;
}

Pose& Pose::Set(HumanBone b, float x, float y, float z) {
  rotations[BoneIndex(b)] = Euler(x, y, z);
  return *this;
}

Pose& Pose::SetBothSides(HumanBone leftBone, float x, float y, float z) {
  Set(leftBone, x, y, z);
  rotations[BoneIndex(MirrorBone(leftBone))] = MirrorRotation(Euler(x, y, z));
  return *this;
}

void BlendPose(Pose& into, const Pose& to, float t, BoneMask mask) {
  if (t <= 0.0f) return;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (!MaskHas(mask, BoneAt(i))) continue;
    into.rotations[i] = t >= 1.0f ? to.rotations[i] : Slerp(into.rotations[i], to.rotations[i], t);
  }
  if (MaskHas(mask, HumanBone::Hips)) into.hipsPosition = Lerp(into.hipsPosition, to.hipsPosition, t);
}

// Reflecting space in the plane x = 0 keeps rotations about x and reverses
// those about y and z: (w, x, y, z) -> (w, x, -y, -z).
Quat MirrorRotation(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }

Pose MirrorPose(const Pose& pose, std::string name) {
  Pose m(std::move(name), Vec3(-pose.hipsPosition.x, pose.hipsPosition.y, pose.hipsPosition.z));
  for (int i = 0; i < kHumanBoneCount; ++i)
    m.rotations[BoneIndex(MirrorBone(BoneAt(i)))] = MirrorRotation(pose.rotations[i]);
  return m;
}

}  // namespace moto
