// The rider's rig as the rider component will drive it: the riding poses
// and their layers, hand and foot goals on a bike that leans and turns, the
// gaze, and a frame that allocates nothing.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AnimFixture.h"

namespace moto::test {
namespace {

using B = HumanBone;

// Seats the rider on a bike that is moved, turned and leaned, so anything that mixes up world and
// bike space misses its mark. Goals are given in world space through OnBike, while posture is
// judged back in bike space.
class RiderRigTest : public RiderTest {
 protected:
  GameObject& bike = engine.CreateObject("bike");

  void SetUp() override {
    // Parented before the bike is placed, so the rider is carried along with it.
    rider.transform().SetParent(&bike.transform(), false);
    // A bike somewhere on the track, turned and leaned into a turn.
    bike.transform().SetPosition({12.0f, 3.0f, -40.0f});
    bike.transform().SetRotation(Euler(5.0f, 30.0f, 20.0f));
    SetUpRiderAnimator(animator);
  }
  // Takes a point in the bike's own axes, x to the right, y up and z ahead, and returns it in
  // world space, as the IK goals need it.
  Vec3 OnBike(float x, float y, float z) { return bike.transform().TransformPoint({x, y, z}); }
  Vec3 HeadForward() { return Bone(B::Head).rotation() * kForward; }
};

TEST_F(RiderRigTest, SeatedPoseSitsOnTheBike) {
  Frames(1);
  // Undoes the bike's place and lean, so the bounds below hold wherever the bike stands.
  auto local = [&](B b) { return bike.transform().InverseTransformPoint(Bone(b).position()); };
  for (B foot : {B::LeftFoot, B::RightFoot}) EXPECT_LT(local(foot).y, -0.35f);        // on the pegs
  for (B knee : {B::LeftLowerLeg, B::RightLowerLeg}) EXPECT_GT(local(knee).z, 0.3f);  // knees forward
  for (B hand : {B::LeftHand, B::RightHand}) EXPECT_GT(local(hand).z, 0.35f);         // reaching ahead
  EXPECT_LT(local(B::LeftHand).x, -0.05f);
  EXPECT_GT(local(B::Head).y, 0.5f);
  // Left is negative x, so mirrored feet have opposite values.
  EXPECT_NEAR(local(B::LeftFoot).x, -local(B::RightFoot).x, 1e-4f);  // symmetric
  EXPECT_NEAR(local(B::LeftHand).z, local(B::RightHand).z, 1e-4f);
}

TEST_F(RiderRigTest, PostureLayersAddTheirPosesToTheSeatedOne) {
  // FindPose gives null for an unknown name, hence the assert before these are used.
  const Pose* leanLeft = animator.FindPose(rider_pose::kLeanLeft);
  const Pose* seated = animator.FindPose(rider_pose::kSeated);
  ASSERT_TRUE(leanLeft && seated);
  // At -1 the left lean has full weight and replaces the seated rotations entirely, so every bone
  // must match that pose.
  animator.SetFloat(rider_param::kLean, -1.0f);
  Frames(1);
  for (int i = 0; i < kHumanBoneCount; ++i)
    EXPECT_LT(DegreesBetween(Bone(BoneAt(i)).localRotation(), leanLeft->rotations[i]), 1e-3f);
  // Leaning right rolls the hips the other way.
  animator.SetFloat(rider_param::kLean, 1.0f);
  Frames(1);
  const Vec3 upBody = Bone(B::Chest).position() - Bone(B::Hips).position();
  // In bike space x points right, so a positive value means the chest has moved to the right of
  // the hips.
  EXPECT_GT(bike.transform().InverseTransformDirection(upBody).x, 0.05f);

  // Both feet down at a standstill, over a quarter of a second.
  animator.SetFloat(rider_param::kLean, 0.0f);
  // The value is a set of bits, and 3 sets the lowest two, one for each foot.
  animator.SetInt(rider_param::kFootDown, 3);
  Frames(6);
  // Six frames are 0.1 s of the 0.25 s blend, which gives 0.4. The twelve frames after it bring
  // the total to 0.3 s, past the end of the blend.
  EXPECT_NEAR(animator.GetLayerWeight(5), 0.4f, 1e-3f);
  Frames(12);
  const Pose* downLeft = animator.FindPose(rider_pose::kFootDownLeft);
  EXPECT_LT(DegreesBetween(Bone(B::LeftUpperLeg).localRotation(), (*downLeft)[B::LeftUpperLeg]), 1e-3f);
  // The foot layers leave the arms alone, so the hands can stay on the bars.
  EXPECT_LT(DegreesBetween(Bone(B::LeftLowerArm).localRotation(), (*seated)[B::LeftLowerArm]), 1e-3f);
}

TEST_F(RiderRigTest, HandsAndFeetReachTheirGoalsOnALeaningBike) {
  const Vec3 grips[] = {OnBike(-0.38f, 0.36f, 0.56f), OnBike(0.38f, 0.36f, 0.56f)};
  const Vec3 pegs[] = {OnBike(-0.16f, -0.46f, 0.24f), OnBike(0.16f, -0.46f, 0.24f)};
  const Quat grip = bike.transform().rotation() * Euler(30.0f, 80.0f, 0.0f);
  const Quat flat = bike.transform().rotation();
  // Runs inside the frame, after the pose is written and before the limbs are solved. It refers to
  // locals of this test, so it may only run while they exist.
  probe.onIK = [&](Animator& a) {
    const IKGoal goals[] = {IKGoal::LeftFoot, IKGoal::RightFoot, IKGoal::LeftHand, IKGoal::RightHand};
    // In the same order as goals, feet first; the choice of rotation below relies on that with i <
    // 2.
    const Vec3 where[] = {pegs[0], pegs[1], grips[0], grips[1]};
    for (int i = 0; i < 4; ++i) {
      a.SetIKPosition(goals[i], where[i]);
      a.SetIKRotation(goals[i], i < 2 ? flat : grip);
      // A position or rotation has no effect without its weight, and the two weights are separate.
      a.SetIKPositionWeight(goals[i], 1.0f);
      a.SetIKRotationWeight(goals[i], 1.0f);
    }
  };
  Frames(1);
  EXPECT_LT(glm::length(Bone(B::LeftHand).position() - grips[0]), 1e-3f);
  EXPECT_LT(glm::length(Bone(B::RightHand).position() - grips[1]), 1e-3f);
  EXPECT_LT(glm::length(Bone(B::LeftFoot).position() - pegs[0]), 1e-3f);
  EXPECT_LT(glm::length(Bone(B::RightFoot).position() - pegs[1]), 1e-3f);
  EXPECT_LT(DegreesBetween(Bone(B::RightHand).rotation(), grip), 0.05f);
  EXPECT_LT(DegreesBetween(Bone(B::LeftFoot).rotation(), flat), 0.05f);
  // Knees stay ahead of the hips on the bike.
  const Vec3 knee = bike.transform().InverseTransformPoint(Bone(B::LeftLowerLeg).position());
  EXPECT_GT(knee.z, 0.2f);

  // Goals hold for one frame: a frame without them is the animated pose.
  probe.onIK = nullptr;
  Frames(1);
  const Pose* seated = animator.FindPose(rider_pose::kSeated);
  // The upper arm was turned by the solve a frame ago. Matching the seated pose again shows that
  // the blend starts from the pose and not from the last result.
  EXPECT_LT(DegreesBetween(Bone(B::LeftUpperArm).localRotation(), (*seated)[B::LeftUpperArm]), 1e-3f);
}

TEST_F(RiderRigTest, HalfWeightedHandGoesHalfWay) {
  Frames(1);
  // Taken on a frame without goals. The pose and the bike stay the same, so this is also where the
  // hand is before the solve in the next frame.
  const Vec3 animated = Bone(B::LeftHand).position();
  const Vec3 goal = OnBike(-0.42f, 0.30f, 0.60f);
  probe.onIK = [&](Animator& a) {
    a.SetIKPosition(IKGoal::LeftHand, goal);
    a.SetIKPositionWeight(IKGoal::LeftHand, 0.5f);
  };
  Frames(1);
  EXPECT_LT(glm::length(Bone(B::LeftHand).position() - (animated + goal) * 0.5f), 1e-3f);
}

TEST_F(RiderRigTest, GazeTurnsTheHeadByItsWeightWithinItsCone) {
  Frames(1);
  const Vec3 head = Bone(B::Head).position();
  const Vec3 ahead = HeadForward();
  const Vec3 up = bike.transform().up();
  struct Row {
    float yaw;  // degrees of the point from the animated gaze
    float weight;
    float turned;  // degrees the head should turn
  };
  const Row rows[] = {
      {40.0f, 1.0f, 40.0f},   // looks right at it
      {40.0f, 0.5f, 20.0f},   // half way
      {-25.0f, 1.0f, 25.0f},  // the other side
      {150.0f, 1.0f, 70.0f},  // behind: as far as the neck turns
      {40.0f, 0.0f, 0.0f},    // no gaze
  };
  for (const Row& r : rows) {
    // Five metres out from the head, swung by the row's yaw about the bike's up axis, so the angle
    // is measured on the leaned bike and not in the world.
    const Vec3 point = head + AngleAxis(r.yaw, up) * ahead * 5.0f;
    // Captures this pass's row and point by reference. It is replaced before the next frame runs,
    // and no frame runs after the loop.
    probe.onIK = [&](Animator& a) {
      a.SetLookAtPosition(point);
      a.SetLookAtWeight(r.weight);
    };
    Frames(1);
    // The angle has no sign, so -25 is expected as 25. A turn to the wrong side is caught by the
    // direction check below.
    EXPECT_NEAR(DegreesBetween(HeadForward(), ahead), r.turned, 0.5f) << r.yaw << " " << r.weight;
    // Only the 40 and -25 degree rows at full weight can face the point. At 150 the turn stops at
    // 70, so the head never gets there.
    if (r.weight == 1.0f && r.turned == std::fabs(r.yaw)) {
      EXPECT_LT(DegreesBetween(HeadForward(), point - Bone(B::Head).position()), 0.5f);
    }
  }
}

TEST_F(RiderRigTest, GazeTakesTheChestAlongOnlyByTheBodyWeight) {
  Frames(1);
  const Quat chest = Bone(B::Chest).rotation();
  // Equal parts right and forward put the point about 45 degrees to the right, within the head's
  // reach without help from the chest.
  const Vec3 point =
      Bone(B::Head).position() + bike.transform().right() * 3.0f + bike.transform().forward() * 3.0f;
  // Captured by reference, so changing it later alters the next frame without setting a new
  // callback.
  float bodyWeight = 0.0f;
  probe.onIK = [&](Animator& a) {
    a.SetLookAtPosition(point);
    a.SetLookAtWeight(1.0f, bodyWeight);
  };
  Frames(1);
  EXPECT_LT(DegreesBetween(Bone(B::Chest).rotation(), chest), 1e-3f);
  bodyWeight = 0.5f;
  Frames(1);
  EXPECT_GT(DegreesBetween(Bone(B::Chest).rotation(), chest), 5.0f);
  // The chest's share must not add to the head's turn: the head still ends on the point and not
  // past it.
  EXPECT_LT(DegreesBetween(HeadForward(), point - Bone(B::Head).position()), 0.5f);
}

TEST_F(RiderRigTest, AFrameOfBlendGoalsAndGazeAllocatesNothing) {
  // Set before the counter exists, since storing a callback may itself allocate.
  probe.onIK = [&](Animator& a) {
    for (IKGoal g : {IKGoal::LeftFoot, IKGoal::RightFoot, IKGoal::LeftHand, IKGoal::RightHand}) {
      a.SetIKPosition(g, OnBike(0.0f, 0.0f, 0.5f));
      a.SetIKPositionWeight(g, 1.0f);
      a.SetIKRotationWeight(g, 1.0f);
    }
    a.SetLookAtPosition(OnBike(0.0f, 1.0f, 10.0f));
    a.SetLookAtWeight(0.5f);
  };
  // Part values and one foot down keep several layers blending at once, so the count covers more
  // than the seated pose.
  animator.SetFloat(rider_param::kTuck, 0.5f);
  animator.SetFloat(rider_param::kLean, -0.3f);
  animator.SetInt(rider_param::kFootDown, 1);
  // A first evaluation outside the count, so one-time setup is not charged to the frames. Calling
  // Evaluate directly also keeps the rest of the engine's frame out of it.
  animator.Evaluate(kFrame);
  AllocationCounter count;
  for (int i = 0; i < 10; ++i) {
    // Runs from 0 to 0.9, so the layer weights change while allocations are counted.
    animator.SetFloat(rider_param::kTuck, 0.1f * i);
    animator.Evaluate(kFrame);
  }
  EXPECT_EQ(count.allocations(), 0);
}

}  // namespace
}  // namespace moto::test
