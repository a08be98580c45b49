// The riding poses as data. Angles in degrees, local to each bone (see
// Pose::Set): x bends forward (a thigh raised forward is negative x, a knee
// bent is positive), y turns towards +x, z rolls towards -x. The right side
// is the mirror of the left unless a pose is one-sided.
#include "rider/RiderPostures.h"

#include "platform/anim/Animator.h"

namespace moto {
namespace {

using B = HumanBone;

// Hips 0.10 m above the seat, metres for 1.75 m, scaled with the height.
Vec3 Scaled(const SkeletonSettings& s, float x, float y, float z) {
  return Vec3(x, y, z) * (s.height / 1.75f);
}

// Seated, hands on the grips, knees gripping the tank, balls of the feet
// on the pegs: torso forward 30 degrees, head up to the track.
Pose Seated(const SkeletonSettings& s) {
  Pose p(std::string(rider_pose::kSeated), Scaled(s, 0.0f, 0.10f, 0.0f));
  p.Set(B::Spine, 14, 0, 0).Set(B::Chest, 16, 0, 0).Set(B::Neck, -12, 0, 0).Set(B::Head, -18, 0, 0);
  p.SetBothSides(B::LeftShoulder, 0, 10, -5);
  p.SetBothSides(B::LeftUpperArm, -47, 23, 16);
  p.SetBothSides(B::LeftLowerArm, 0, 60, 0);
  p.SetBothSides(B::LeftHand, 0, -10, 0);
  p.SetBothSides(B::LeftUpperLeg, -72, -8, 0);
  p.SetBothSides(B::LeftLowerLeg, 98, 0, 0);
  p.SetBothSides(B::LeftFoot, -26, 0, 0);
  return p;
}

// Under throttle: chest down towards the bars, elbows bent, head up.
Pose Tucked(const SkeletonSettings& s) {
  Pose p = Seated(s);
  p.name = rider_pose::kTucked;
  p.hipsPosition = Scaled(s, 0.0f, 0.09f, -0.04f);
  p.Set(B::Spine, 24, 0, 0).Set(B::Chest, 24, 0, 0).Set(B::Neck, -20, 0, 0).Set(B::Head, -26, 0, 0);
  p.SetBothSides(B::LeftUpperArm, -56, 30, -9);
  p.SetBothSides(B::LeftLowerArm, 0, 71, 0);
  return p;
}

// Standing on the pegs to soak up a landing: hips up and back, knees and
// elbows flexed, chest over the bars.
Pose Standing(const SkeletonSettings& s) {
  Pose p = Seated(s);
  p.name = rider_pose::kStanding;
  p.hipsPosition = Scaled(s, 0.0f, 0.32f, -0.08f);
  p.Set(B::Hips, 20, 0, 0).Set(B::Spine, 12, 0, 0).Set(B::Chest, 12, 0, 0);
  p.Set(B::Neck, -16, 0, 0).Set(B::Head, -22, 0, 0);
  p.SetBothSides(B::LeftUpperArm, -47, 37, 11);
  p.SetBothSides(B::LeftLowerArm, 0, 36, 0);
  p.SetBothSides(B::LeftUpperLeg, -64, -4, 0);
  p.SetBothSides(B::LeftLowerLeg, 42, 0, 0);
  p.SetBothSides(B::LeftFoot, 2, 0, 0);
  return p;
}

// Leaning into a left-hand turn: hips and spine rolled to the left, the
// head kept nearer level, the inside knee opened towards the turn.
Pose LeanLeft(const SkeletonSettings& s) {
  Pose p = Seated(s);
  p.name = rider_pose::kLeanLeft;
  p.hipsPosition = Scaled(s, -0.05f, 0.095f, 0.0f);
  p.Set(B::Hips, 0, 0, 12).Set(B::Spine, 14, 0, 6).Set(B::Chest, 16, 0, 6);
  p.Set(B::Neck, -12, 0, -8).Set(B::Head, -18, 0, -8);
  p.Set(B::LeftUpperLeg, -68, -24, 0);
  return p;
}

// Stopped with the left foot on the ground: the leg reaches down and out
// beside the bike, nearly straight, the hips tip towards it.
Pose FootDownLeft(const SkeletonSettings& s) {
  Pose p = Seated(s);
  p.name = rider_pose::kFootDownLeft;
  p.Set(B::Hips, 0, 0, 5);
  p.Set(B::LeftUpperLeg, -45, -1, -21);
  p.Set(B::LeftLowerLeg, 53, 0, 0);
  p.Set(B::LeftFoot, 0, 0, 0);
  return p;
}

}  // namespace

std::vector<Pose> BuildRiderPoses(const SkeletonSettings& s) {
  std::vector<Pose> poses;
  poses.push_back(Seated(s));
  poses.push_back(Tucked(s));
  poses.push_back(Standing(s));
  poses.push_back(LeanLeft(s));
  poses.push_back(MirrorPose(poses.back(), std::string(rider_pose::kLeanRight)));
  poses.push_back(FootDownLeft(s));
  poses.push_back(MirrorPose(poses.back(), std::string(rider_pose::kFootDownRight)));
  return poses;
}

void SetUpRiderAnimator(Animator& animator, const SkeletonSettings& s) {
  for (Pose& pose : BuildRiderPoses(s)) animator.AddPose(std::move(pose));
  animator.AddParameter(std::string(rider_param::kTuck), AnimatorParameterType::Float);
  animator.AddParameter(std::string(rider_param::kStand), AnimatorParameterType::Float);
  animator.AddParameter(std::string(rider_param::kLean), AnimatorParameterType::Float);
  animator.AddParameter(std::string(rider_param::kFootDown), AnimatorParameterType::Int);

  const std::string seated(rider_pose::kSeated);
  auto additive = [&](std::string_view pose, LayerDrive drive, std::string_view param, int bits,
                      BoneMask mask, float blendTime) {
    AnimatorLayer layer;
    layer.pose = pose;
    layer.additive = true;
    layer.referencePose = seated;
    layer.mask = mask;
    layer.drive = drive;
    layer.parameter = param;
    layer.intValue = bits;
    layer.blendTime = blendTime;
    animator.AddLayer(layer);
  };
  AnimatorLayer base;
  base.pose = seated;
  animator.AddLayer(base);
  additive(rider_pose::kTucked, LayerDrive::Float, rider_param::kTuck, 0, kAllBones, 0.0f);
  additive(rider_pose::kStanding, LayerDrive::Float, rider_param::kStand, 0, kAllBones, 0.0f);
  additive(rider_pose::kLeanLeft, LayerDrive::FloatNegated, rider_param::kLean, 0, kAllBones, 0.0f);
  additive(rider_pose::kLeanRight, LayerDrive::Float, rider_param::kLean, 0, kAllBones, 0.0f);
  // A foot goes down over a quarter of a second, the way a rider's does.
  const BoneMask hips = MaskOf(B::Hips);
  additive(rider_pose::kFootDownLeft, LayerDrive::IntBits, rider_param::kFootDown, 1, kLeftLegBones | hips,
           0.25f);
  additive(rider_pose::kFootDownRight, LayerDrive::IntBits, rider_param::kFootDown, 2, kRightLegBones | hips,
           0.25f);
}

}  // namespace moto
