// The bones of the humanoid rig every rider shares: their names below
// "Armature", their parents, and bone masks that pick parts of the body.
#pragma once

#include <cstdint>
#include <string_view>

namespace moto {

// Parents come before their children, so a walk in this order meets every
// bone after its parent.
enum class HumanBone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
};

inline constexpr int kHumanBoneCount = 21;

constexpr int BoneIndex(HumanBone b) { return static_cast<int>(b); }
constexpr HumanBone BoneAt(int index) { return static_cast<HumanBone>(index); }

// The object name of a bone ("mixamorig:Hips", ...).
std::string_view HumanBoneName(HumanBone bone);
// The bone's parent; the hips (the root bone, under "Armature") has none and
// returns itself.
HumanBone HumanBoneParent(HumanBone bone);
// The same bone on the other side of the body (the spine maps to itself).
HumanBone MirrorBone(HumanBone bone);

// A set of bones, one bit per bone index.
using BoneMask = std::uint32_t;
inline constexpr BoneMask kAllBones = (BoneMask{1} << kHumanBoneCount) - 1;
constexpr BoneMask MaskOf(HumanBone b) { return BoneMask{1} << BoneIndex(b); }
constexpr bool MaskHas(BoneMask m, HumanBone b) { return (m & MaskOf(b)) != 0; }

inline constexpr BoneMask kTorsoBones = MaskOf(HumanBone::Hips) | MaskOf(HumanBone::Spine) |
                                        MaskOf(HumanBone::Chest) | MaskOf(HumanBone::Neck) |
                                        MaskOf(HumanBone::Head);
inline constexpr BoneMask kLeftArmBones = MaskOf(HumanBone::LeftShoulder) | MaskOf(HumanBone::LeftUpperArm) |
                                          MaskOf(HumanBone::LeftLowerArm) | MaskOf(HumanBone::LeftHand);
inline constexpr BoneMask kRightArmBones = MaskOf(HumanBone::RightShoulder) |
                                           MaskOf(HumanBone::RightUpperArm) |
                                           MaskOf(HumanBone::RightLowerArm) | MaskOf(HumanBone::RightHand);
inline constexpr BoneMask kLeftLegBones = MaskOf(HumanBone::LeftUpperLeg) | MaskOf(HumanBone::LeftLowerLeg) |
                                          MaskOf(HumanBone::LeftFoot) | MaskOf(HumanBone::LeftToes);
inline constexpr BoneMask kRightLegBones = MaskOf(HumanBone::RightUpperLeg) |
                                           MaskOf(HumanBone::RightLowerLeg) | MaskOf(HumanBone::RightFoot) |
                                           MaskOf(HumanBone::RightToes);

}  // namespace moto
