// Bone proportions of the rider and the building and finding of the rig.
#include "platform/anim/HumanoidSkeleton.h"

#include "platform/core/Engine.h"

namespace moto {
namespace {

constexpr float kReferenceHeight = 1.75f;

// Offsets from the parent bone for a 1.75 m adult, left side at -x. Joint
// heights that follow: ankle 0.08, knee 0.51, hip joint 0.95, pelvis 1.00,
// chest 1.23, shoulder joint 1.40, neck 1.45, skull base 1.55 (the top of the
// head 0.20 above it); arm span 1.82 with the hands.
constexpr std::array<Vec3, kHumanBoneCount> kReferenceOffsets{{
    {0.0f, 1.00f, 0.0f},     // hips, from the armature origin between the soles
    {0.0f, 0.10f, 0.0f},     // spine
    {0.0f, 0.13f, 0.0f},     // chest
    {0.0f, 0.22f, 0.0f},     // neck
    {0.0f, 0.10f, 0.0f},     // head
    {-0.04f, 0.17f, 0.0f},   // left shoulder (collar bone)
    {-0.14f, 0.0f, 0.0f},    // left upper arm
    {-0.29f, 0.0f, 0.0f},    // left forearm
    {-0.26f, 0.0f, 0.0f},    // left hand (wrist)
    {0.04f, 0.17f, 0.0f},    // right shoulder
    {0.14f, 0.0f, 0.0f},     // right upper arm
    {0.29f, 0.0f, 0.0f},     // right forearm
    {0.26f, 0.0f, 0.0f},     // right hand
    {-0.09f, -0.05f, 0.0f},  // left thigh (hip joint)
    {0.0f, -0.44f, 0.0f},    // left shin (knee)
    {0.0f, -0.43f, 0.0f},    // left foot (ankle)
    {0.0f, -0.06f, 0.13f},   // left toes (ball of the foot)
    {0.09f, -0.05f, 0.0f},   // right thigh
    {0.0f, -0.44f, 0.0f},    // right shin
    {0.0f, -0.43f, 0.0f},    // right foot
    {0.0f, -0.06f, 0.13f},   // right toes
}};

}  // namespace

Vec3 HumanoidSkeleton::BindOffset(HumanBone bone, float height) {
  return kReferenceOffsets[BoneIndex(bone)] * (height / kReferenceHeight);
}

HumanoidSkeleton HumanoidSkeleton::Build(Engine& engine, Transform& parent,
                                         const SkeletonSettings& settings) {
  HumanoidSkeleton s;
  s.height_ = settings.height;
  Transform& armature = engine.CreateObject("Armature", &parent).transform();
  s.armature_ = &armature;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const HumanBone b = BoneAt(i);
    Transform* up = b == HumanBone::Hips ? &armature : s.bone(HumanBoneParent(b));
    Transform& t = engine.CreateObject(std::string(HumanBoneName(b)), up).transform();
    s.bindPositions_[i] = BindOffset(b, settings.height);
    t.SetLocalPosition(s.bindPositions_[i]);
    s.bones_[i] = &t;
  }
  return s;
}

HumanoidSkeleton HumanoidSkeleton::Find(Transform& root) {
  HumanoidSkeleton s;
  Transform* armature = root.Find("Armature");
  if (!armature) return s;
  s.armature_ = armature;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const HumanBone b = BoneAt(i);
    Transform* up = b == HumanBone::Hips ? armature : s.bone(HumanBoneParent(b));
    Transform* t = up ? up->Find(HumanBoneName(b)) : nullptr;
    if (!t) continue;
    s.bones_[i] = t;
    s.bindPositions_[i] = t->localPosition();
  }
  // The leg length tells the height of a found rig (hip joint to sole is
  // 0.95 of 1.75 m).
  if (s.complete()) {
    const float legs = s.bindPositions_[BoneIndex(HumanBone::Hips)].y +
                       s.bindPositions_[BoneIndex(HumanBone::LeftUpperLeg)].y;
    if (legs > 0.0f) s.height_ = legs * kReferenceHeight / 0.95f;
  }
  return s;
}

bool HumanoidSkeleton::complete() const {
  if (!armature_) return false;
  for (const auto& b : bones_)
    if (!b) return false;
  return true;
}

}  // namespace moto
