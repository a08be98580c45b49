// The rider's skeleton: plain engine Transforms named as the humanoid rig
// ("Armature/mixamorig:Hips/..."), so the animator, the skinned mesh and the
// ragdoll all move the same bones. Built here for an adult of a given height,
// or found by name under an existing model.
#pragma once

#include <array>

#include "common/MathTypes.h"
#include "platform/anim/HumanBone.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace moto {

class Engine;

struct SkeletonSettings {
  // Standing height, metres, soles to the top of the head; every bone length
  // scales with it.
  float height = 1.75f;
};

class HumanoidSkeleton {
 public:
  // Creates "Armature" under `parent` and the bones below it in their bind
  // pose: standing, facing +z, arms out along x (a T pose), soles on the
  // armature's origin. Every bind rotation is the identity, so a pose's
  // local rotations are also its rotations from the bind pose.
  static HumanoidSkeleton Build(Engine& engine, Transform& parent, const SkeletonSettings& settings = {});
  // Finds "Armature" and every bone by name below `root`; their current local
  // positions are taken as the bind positions. Missing bones leave it
  // incomplete (see complete()).
  static HumanoidSkeleton Find(Transform& root);

  // Every bone is present and alive.
  bool complete() const;
  Transform* armature() const { return armature_.get(); }
  Transform* bone(HumanBone b) const { return bones_[BoneIndex(b)].get(); }
  // Offset of the bone from its parent in the bind pose, metres.
  const Vec3& bindPosition(HumanBone b) const { return bindPositions_[BoneIndex(b)]; }
  float height() const { return height_; }

  // Bind offsets of an adult of `height` metres, in the parent bone's frame.
  static Vec3 BindOffset(HumanBone bone, float height);

 private:
  Ref<Transform> armature_;
  std::array<Ref<Transform>, kHumanBoneCount> bones_{};
  std::array<Vec3, kHumanBoneCount> bindPositions_{};
  float height_ = 1.75f;
};

}  // namespace moto
