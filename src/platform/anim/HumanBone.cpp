// Name, parent and mirror tables of the humanoid rig.
#include "platform/anim/HumanBone.h"

#include <array>

namespace moto {
namespace {

// One fixed table holds a row per bone, and the three lookups below each read one column of it,
// using the bone's enum value as an unchecked row index.
struct BoneInfo {
  std::string_view name;
  HumanBone parent;
  HumanBone mirror;
};

using B = HumanBone;
// Rows must stay in HumanBone order, because nothing but position ties a row to its bone: LeftHand
// is 8, so row 8 gives parent LeftLowerArm (7) and mirror RightHand (12). A row left out would
// still compile, shifting later bones and zero-filling the last.
constexpr std::array<BoneInfo, kHumanBoneCount> kBones{{
    {"mixamorig:Hips", B::Hips, B::Hips},
    {"mixamorig:Spine", B::Hips, B::Spine},
    {"mixamorig:Spine1", B::Spine, B::Chest},
    {"mixamorig:Neck", B::Chest, B::Neck},
    {"mixamorig:Head", B::Neck, B::Head},
    {"mixamorig:LeftShoulder", B::Chest, B::RightShoulder},
    {"mixamorig:LeftArm", B::LeftShoulder, B::RightUpperArm},
    {"mixamorig:LeftForeArm", B::LeftUpperArm, B::RightLowerArm},
    {"mixamorig:LeftHand", B::LeftLowerArm, B::RightHand},
    {"mixamorig:RightShoulder", B::Chest, B::LeftShoulder},
    {"mixamorig:RightArm", B::RightShoulder, B::LeftUpperArm},
    {"mixamorig:RightForeArm", B::RightUpperArm, B::LeftLowerArm},
    {"mixamorig:RightHand", B::RightLowerArm, B::LeftHand},
    {"mixamorig:LeftUpLeg", B::Hips, B::RightUpperLeg},
    {"mixamorig:LeftLeg", B::LeftUpperLeg, B::RightLowerLeg},
    {"mixamorig:LeftFoot", B::LeftLowerLeg, B::RightFoot},
    {"mixamorig:LeftToeBase", B::LeftFoot, B::RightToes},
    {"mixamorig:RightUpLeg", B::Hips, B::LeftUpperLeg},
    {"mixamorig:RightLeg", B::RightUpperLeg, B::LeftLowerLeg},
    {"mixamorig:RightFoot", B::RightLowerLeg, B::LeftFoot},
    {"mixamorig:RightToeBase", B::RightFoot, B::LeftToes},
}};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) { return kBones[BoneIndex(bone)].name; }
HumanBone HumanBoneParent(HumanBone bone) { return kBones[BoneIndex(bone)].parent; }
// The mirror column must pair bones both ways: MirrorPose writes each rotation to its mirror's
// slot, so a one-sided entry would leave some slot at identity.
HumanBone MirrorBone(HumanBone bone) { return kBones[BoneIndex(bone)].mirror; }

}  // namespace moto
