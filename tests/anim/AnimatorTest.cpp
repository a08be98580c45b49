// The animator over a whole frame: when it poses and calls back, what it
// leaves to a ragdoll, how layers blend and follow parameters, and goals
// solved on the rider's rig.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/core/Log.h"

namespace moto::test {
namespace {

// Two poses that differ in every bone: A bends everything forward, B turns
// and rolls everything.
Pose PoseA() {
  // The hips heights of the two poses differ (0.9 and 1.1), so a blend or a mask shows in the
  // hips' position as well as in the rotations.
  Pose p("A", {0.0f, 0.9f, 0.0f});
  // The angle grows with the bone's index, so a rotation written to the wrong bone is at least a
  // degree off and fails ExpectPose.
  for (int i = 0; i < kHumanBoneCount; ++i) p.Set(BoneAt(i), 10.0f + i, 0.0f, 0.0f);
  return p;
}
Pose PoseB() {
  Pose p("B", {0.1f, 1.1f, -0.2f});
  for (int i = 0; i < kHumanBoneCount; ++i) p.Set(BoneAt(i), -20.0f, 30.0f + i, 15.0f);
  return p;
}

// Compares local rotations by angle, so each bone is judged apart from its parents. Of the
// positions only that of the hips is checked, the one position a Pose carries.
void ExpectPose(const HumanoidSkeleton& s, const Pose& want, float degrees = 1e-3f) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    EXPECT_LT(DegreesBetween(s.bone(BoneAt(i))->localRotation(), want.rotations[i]), degrees)
        << HumanBoneName(BoneAt(i));
  EXPECT_LT(glm::length(s.bone(HumanBone::Hips)->localPosition() - want.hipsPosition), 1e-5f);
}

// Layer 0 is always pose A, added by SetUp, so the layers a test adds are numbered from 1. The
// rig, the probe and the engine come from RiderTest.
class AnimatorTest : public RiderTest {
 protected:
  void SetUp() override {
    animator.AddPose(PoseA());
    animator.AddPose(PoseB());
    // Must be declared before a layer names it: AddLayer refuses a layer whose parameter is
    // unknown.
    animator.AddParameter("Mix", AnimatorParameterType::Float);
    AnimatorLayer base;
    base.pose = "A";
    ASSERT_TRUE(animator.AddLayer(base));
  }
  // Puts pose B over all bones as layer 1, with Mix as its weight. With the default blend time of
  // 0 the weight reaches Mix within one frame.
  void AddMixLayer(float blendTime = 0.0f) {
    AnimatorLayer mix;
    mix.pose = "B";
    mix.drive = LayerDrive::Float;
    mix.parameter = "Mix";
    mix.blendTime = blendTime;
    ASSERT_TRUE(animator.AddLayer(mix));
  }
};

TEST_F(AnimatorTest, IKCallbackRunsOncePerFrameAfterThePoseIsWritten) {
  // All zeros is no rotation, so the start value does not pass for a pose the callback has seen.
  Quat seenChest{0.0f, 0.0f, 0.0f, 0.0f};
  probe.onIK = [&](Animator& a) { seenChest = a.GetBoneTransform(HumanBone::Chest)->localRotation(); };
  GameObject& child = engine.CreateObject("helmet", &rider.transform());
  IKProbe& elsewhere = child.AddComponent<IKProbe>();  // not on the animator's object
  for (int frame = 1; frame <= 3; ++frame) {
    // Pose A turns the chest far less than 90 degrees, so the callback can only see A's value if
    // the pose was rewritten earlier in the same frame.
    Bone(HumanBone::Chest).SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));  // knocked out of pose
    Frames(1);
    EXPECT_EQ(probe.calls, frame);
    EXPECT_LT(DegreesBetween(seenChest, PoseA()[HumanBone::Chest]), 1e-3f);
  }
  EXPECT_EQ(elsewhere.calls, 0);

  // A disabled component is passed over, so the count stays at 3 while the animator goes on
  // posing.
  probe.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(probe.calls, 3);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesToTheRagdollAndReposesOnReturn) {
  Frames(1);
  animator.SetEnabled(false);
  // The ragdoll throws the body about: it moves bones and stretches joints.
  Bone(HumanBone::Hips).SetLocalPosition({1.0f, 0.3f, -2.0f});
  Bone(HumanBone::LeftUpperLeg).SetLocalRotation(Euler(70.0f, 20.0f, 5.0f));
  // A pose has no position for the head, so writing rotations alone would never undo this stretch.
  // It needs the bind position put back on return.
  Bone(HumanBone::Head).SetLocalPosition({0.0f, 0.12f, 0.01f});
  const int callsBefore = probe.calls;
  Frames(5);
  // Exact equality holds because nothing writes the hips while the animator is off, even over five
  // frames.
  EXPECT_EQ(Bone(HumanBone::Hips).localPosition(), Vec3(1.0f, 0.3f, -2.0f));
  EXPECT_LT(DegreesBetween(Bone(HumanBone::LeftUpperLeg).localRotation(), Euler(70.0f, 20.0f, 5.0f)), 1e-4f);
  EXPECT_EQ(probe.calls, callsBefore);

  animator.SetEnabled(true);
  Frames(1);
  ExpectPose(skeleton, PoseA());
  EXPECT_EQ(Bone(HumanBone::Head).localPosition(), skeleton.bindPosition(HumanBone::Head));
}

TEST_F(AnimatorTest, TwoPosesAtHalfWeightGiveThePerBoneSlerpMidpoint) {
  AddMixLayer();
  animator.SetFloat("Mix", 0.5f);
  Frames(1);
  Pose mid = PoseA();
  for (int i = 0; i < kHumanBoneCount; ++i)
    mid.rotations[i] = Slerp(PoseA().rotations[i], PoseB().rotations[i], 0.5f);
  // Rotations are slerped, but the hips' position is a plain average: heights 0.9 and 1.1 give
  // 1.0.
  mid.hipsPosition = (PoseA().hipsPosition + PoseB().hipsPosition) * 0.5f;
  ExpectPose(skeleton, mid);
  // Halfway in angle, bone by bone.
  for (HumanBone b : {HumanBone::Hips, HumanBone::LeftHand, HumanBone::RightToes}) {
    // The expected pose above uses the same kind of slerp as a blend would, so this checks the
    // angle independently: half the way from A to B.
    const float whole = DegreesBetween(PoseA()[b], PoseB()[b]);
    EXPECT_NEAR(DegreesBetween(Bone(b).localRotation(), PoseA()[b]), whole * 0.5f, 1e-2f);
  }
}

TEST_F(AnimatorTest, MaskedLayerMovesOnlyItsBones) {
  AnimatorLayer arm;
  arm.pose = "B";
  arm.mask = kLeftArmBones;
  ASSERT_TRUE(animator.AddLayer(arm));
  Frames(1);
  EXPECT_LT(DegreesBetween(Bone(HumanBone::LeftHand).localRotation(), PoseB()[HumanBone::LeftHand]), 1e-3f);
  EXPECT_LT(DegreesBetween(Bone(HumanBone::RightHand).localRotation(), PoseA()[HumanBone::RightHand]), 1e-3f);
  // The hips are outside the mask, so their position must stay A's as well, at height 0.9 and not
  // B's 1.1.
  EXPECT_EQ(Bone(HumanBone::Hips).localPosition(), PoseA().hipsPosition);
}

TEST_F(AnimatorTest, LayerWeightsFollowTheirParameters) {
  animator.AddParameter("Speed", AnimatorParameterType::Float);
  animator.AddParameter("State", AnimatorParameterType::Int);
  animator.AddParameter("Down", AnimatorParameterType::Bool);
  // Each row becomes one layer. The fields a drive does not use are left at 0 or empty.
  struct Row {
    LayerDrive drive;
    const char* parameter;
    int intValue;
    float weight;
    float expected;
  };
  const Row rows[] = {
      {LayerDrive::Float, "Speed", 0, 1.0f, 0.7f},         // the float as it is
      {LayerDrive::FloatNegated, "Speed", 0, 1.0f, 0.0f},  // the other half of a signed value
      {LayerDrive::Float, "Speed", 0, 0.5f, 0.35f},        // scaled by the layer's weight
      {LayerDrive::IntEquals, "State", 24, 1.0f, 1.0f},    // State is 24
      {LayerDrive::IntEquals, "State", 8, 1.0f, 0.0f},
      {LayerDrive::IntBits, "State", 8, 1.0f, 1.0f},  // 24 has bit 8
      {LayerDrive::IntBits, "State", 2, 1.0f, 0.0f},
      {LayerDrive::Bool, "Down", 0, 1.0f, 1.0f},
      {LayerDrive::Constant, "", 0, 1.0f, 1.0f},
  };
  for (const Row& r : rows) {
    AnimatorLayer layer;
    layer.pose = "B";
    layer.drive = r.drive;
    layer.parameter = r.parameter;
    // Read by the two integer drives: IntEquals compares the whole value, IntBits tests for shared
    // bits. 24 is 16 + 8, so 8 matches as a bit but not as a value, and 2 matches neither way.
    layer.intValue = r.intValue;
    layer.weight = r.weight;
    ASSERT_TRUE(animator.AddLayer(layer));
  }
  animator.SetFloat("Speed", 0.7f);
  animator.SetInt("State", 24);
  animator.SetBool("Down", true);
  Frames(1);
  // Row i is layer i + 1, because the base layer from SetUp is layer 0.
  for (int i = 0; i < 9; ++i)
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(i + 1), rows[i].expected) << "row " << i;
  // Float would give -3 and is held at 0; FloatNegated would give 3 and is held at 1.
  animator.SetFloat("Speed", -3.0f);  // clamped
  Frames(1);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.0f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 1.0f);
}

TEST_F(AnimatorTest, BlendTimeEasesTheWeightOnScaledTimeAndEnablingSnapsIt) {
  AddMixLayer(0.25f);
  // Settles the layer at weight 0 while Mix is still 0, so the ease below starts from a known
  // value.
  Frames(1);
  animator.SetFloat("Mix", 1.0f);
  Frames(6);  // 0.1 s of 0.25 s
  EXPECT_NEAR(animator.GetLayerWeight(1), 0.4f, 1e-4f);
  engine.time().timeScale = 0.0f;  // paused: the blend holds
  Frames(3);
  EXPECT_NEAR(animator.GetLayerWeight(1), 0.4f, 1e-4f);
  engine.time().timeScale = 1.0f;
  // The remaining 0.6 takes 0.15 s, or nine frames; the tenth shows that the weight stops at 1.
  Frames(10);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);

  animator.SetEnabled(false);
  animator.SetFloat("Mix", 0.0f);
  Frames(1);
  animator.SetEnabled(true);  // re-seated: no ease from the old weight
  // One frame of easing would only bring the weight from 1 to about 0.93, so 0 here proves the
  // snap.
  Frames(1);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.0f);
}

TEST_F(AnimatorTest, BadNamesAreLoggedOnceAndChangeNothing) {
  std::vector<std::string> lines;
  Log::SetStderr(false);
  // The listener holds a reference to the local vector, so it must be removed before the test
  // ends.
  const int id = Log::AddListener([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  AnimatorLayer layer;
  layer.pose = "NoSuchPose";
  EXPECT_FALSE(animator.AddLayer(layer));
  // The pose is valid now, so the refusal can only come from the parameter.
  layer.pose = "B";
  layer.drive = LayerDrive::Float;
  layer.parameter = "NoSuchParameter";
  EXPECT_FALSE(animator.AddLayer(layer));
  EXPECT_EQ(animator.layerCount(), 1);
  for (int i = 0; i < 10; ++i) {
    animator.SetFloat("Lean", 1.0f);  // never declared
    animator.SetInt("Mix", 1);        // declared as a float
  }
  Log::RemoveListener(id);
  Log::SetStderr(true);
  EXPECT_EQ(lines.size(), 3u);
  // The SetInt calls above passed 1, yet the float keeps its initial 0: a setter of the wrong type
  // does not convert.
  EXPECT_FLOAT_EQ(animator.GetFloat("Mix"), 0.0f);
  EXPECT_FALSE(animator.HasParameter("Lean"));
}

// A model built elsewhere (the rider's, the garage's) hands the animator no
// rig: it finds the bones by name, and their lengths give the height.
TEST(AnimatorFindingItsRig, FindsTheBonesByNameBelowItsObject) {
  Engine engine;
  GameObject& rider = engine.CreateObject("rider");
  // The animator is never given this skeleton or its height of 1.6, so both must come from the
  // transforms below its object.
  HumanoidSkeleton::Build(engine, rider.transform(), SkeletonSettings{1.6f});
  Animator& animator = rider.AddComponent<Animator>();
  animator.AddPose(PoseB());
  AnimatorLayer layer;
  layer.pose = "B";
  animator.AddLayer(layer);
  engine.Frame(kFrame);
  ASSERT_TRUE(animator.skeleton().complete());
  EXPECT_NEAR(animator.skeleton().height(), 1.6f, 1e-4f);
  Transform* hips = rider.transform().Find("Armature/mixamorig:Hips");
  // Compares pointers: the animator must have found this very transform.
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Hips), hips);
  EXPECT_LT(DegreesBetween(hips->localRotation(), PoseB()[HumanBone::Hips]), 1e-3f);
}

TEST(AnimatorWithoutRig, SaysSoOnceAndPosesNothing) {
  Engine engine;
  std::vector<std::string> lines;
  Log::SetStderr(false);
  const int id = Log::AddListener([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  GameObject& rider = engine.CreateObject("rider");
  HumanoidSkeleton::Build(engine, rider.transform());
  // Takes the neck out of an otherwise full rig, so finding most of the bones must not count as
  // finding a humanoid.
  engine.Destroy(rider.transform()
                     .Find("Armature/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Neck")
                     ->gameObject());
  IKProbe& probe = rider.AddComponent<IKProbe>();
  rider.AddComponent<Animator>();
  // Several frames, so that a message repeated on each frame would show in the line count.
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  Log::RemoveListener(id);
  Log::SetStderr(true);
  ASSERT_EQ(lines.size(), 1u) << lines[0];
  EXPECT_NE(lines[0].find("no complete humanoid"), std::string::npos) << lines[0];
  // Without a complete rig the callback is skipped too, not just the posing.
  EXPECT_EQ(probe.calls, 0);
}

}  // namespace
}  // namespace moto::test
