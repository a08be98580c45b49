// The two-bone solver on a bare leg: reach, stretch, fold, bend side,
// weights, and the knee staying a hinge.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.h"
#include "platform/anim/TwoBoneIK.h"

namespace moto::test {
namespace {

// A leg hanging from the origin: thigh 0.44 m, shin 0.43 m, the knee bent
// 20 degrees (shin back) so the animated pose has a bend of its own.
class LegTest : public ::testing::Test {
 protected:
  Engine engine;
  Transform& upper = engine.CreateObject("thigh").transform();
  Transform& lower = engine.CreateObject("shin", &upper).transform();
  Transform& end = engine.CreateObject("foot", &lower).transform();

  void SetUp() override {
    lower.SetLocalPosition({0.0f, -0.44f, 0.0f});
    lower.SetLocalRotation(Euler(20.0f, 0.0f, 0.0f));
    end.SetLocalPosition({0.0f, -0.43f, 0.0f});
  }
  TwoBoneGoal Goal(const Vec3& target, float weight = 1.0f) {
    TwoBoneGoal g;
    g.position = target;
    g.positionWeight = weight;
    g.bendDirection = kForward;
    return g;
  }
  void Solve(const TwoBoneGoal& g) { SolveTwoBoneIK(upper, lower, end, g); }
};

TEST_F(LegTest, ReachesEveryTargetWithinReachToAMillimetre) {
  const Vec3 targets[] = {
      {0.0f, -0.6f, 0.2f},    // below and ahead, a seated peg
      {0.3f, -0.5f, 0.1f},    // out to the side
      {0.0f, 0.2f, 0.6f},     // raised forward, knee near the chest
      {0.0f, -0.1f, -0.3f},   // close and behind: deeply folded
      {0.0f, -0.869f, 0.0f},  // a hair short of straight
  };
  for (const Vec3& t : targets) {
    SetUp();
    upper.SetLocalRotation(IdentityQuat());
    Solve(Goal(t));
    EXPECT_LT(glm::length(end.position() - t), 1e-3f) << t.x << " " << t.y << " " << t.z;
  }
}

TEST_F(LegTest, OutOfReachStretchesStraightAndAimsAtTheTarget) {
  const Vec3 target{0.4f, -2.0f, 0.5f};
  Solve(Goal(target));
  EXPECT_NEAR(glm::length(end.position()), 0.87f, 1e-3f);
  EXPECT_LT(DegreesBetween(end.position(), target), 0.1f);
  EXPECT_LT(DegreesBetween(lower.position(), target), 0.1f);  // the knee on the line
}

TEST_F(LegTest, TargetAtTheHipFoldsTheLegWithoutBreakingIt) {
  Solve(Goal(Vec3(0.0f)));
  const Vec3 p = end.position();
  ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(glm::length(p), 0.01f, 1e-3f);  // as close as 0.44 and 0.43 allow
}

TEST_F(LegTest, KneePointsAlongTheBendDirection) {
  const Vec3 target{0.0f, -0.6f, 0.0f};
  for (const Vec3& bend : {kForward, -kForward, kRight, Vec3(-1.0f, 0.0f, 1.0f)}) {
    SetUp();
    upper.SetLocalRotation(IdentityQuat());
    TwoBoneGoal g = Goal(target);
    g.bendDirection = bend;
    Solve(g);
    const Vec3 axis = glm::normalize(target);
    const Vec3 knee = lower.position() - axis * glm::dot(lower.position(), axis);
    EXPECT_GT(DegreesBetween(knee, bend), -1.0f);
    EXPECT_LT(DegreesBetween(knee, bend), 0.5f) << bend.x << " " << bend.z;
    EXPECT_LT(glm::length(end.position() - target), 1e-3f);
  }
}

TEST_F(LegTest, ZeroWeightLeavesTheAnimatedPoseExactly) {
  const Quat u = upper.localRotation(), l = lower.localRotation(), e = end.localRotation();
  TwoBoneGoal g = Goal({0.3f, 0.0f, 0.5f}, 0.0f);
  g.rotation = Euler(40.0f, 10.0f, 0.0f);
  Solve(g);
  EXPECT_EQ(upper.localRotation(), u);
  EXPECT_EQ(lower.localRotation(), l);
  EXPECT_EQ(end.localRotation(), e);
}

TEST_F(LegTest, HalfWeightStopsHalfWayAlongTheLineToTheGoal) {
  const Vec3 animated = end.position();
  const Vec3 goal{0.25f, -0.55f, 0.3f};
  Solve(Goal(goal, 0.5f));
  EXPECT_LT(glm::length(end.position() - (animated + goal) * 0.5f), 1e-3f);
}

TEST_F(LegTest, RotationWeightTurnsTheFootWithoutMovingIt) {
  const Quat wanted = Euler(-30.0f, 25.0f, 10.0f);
  const Vec3 foot = end.position();
  const float before = DegreesBetween(end.rotation(), wanted);
  TwoBoneGoal g;
  g.rotation = wanted;
  g.rotationWeight = 0.5f;
  Solve(g);
  EXPECT_NEAR(DegreesBetween(end.rotation(), wanted), before * 0.5f, 0.05f);
  g.rotationWeight = 1.0f;
  Solve(g);
  EXPECT_LT(DegreesBetween(end.rotation(), wanted), 0.01f);
  EXPECT_LT(glm::length(end.position() - foot), 1e-6f);
}

// The shin turns only about the knee's own axis (x) whatever the target,
// so the knee never bends sideways.
TEST_F(LegTest, KneeStaysAHinge) {
  for (const Vec3& t : {Vec3(0.3f, -0.5f, 0.1f), Vec3(-0.2f, -0.3f, 0.4f), Vec3(0.0f, -0.2f, -0.2f)}) {
    SetUp();
    Solve(Goal(t));
    const Quat q = lower.localRotation();
    const Vec3 axis = glm::axis(q);
    EXPECT_LT(std::fabs(axis.y) + std::fabs(axis.z), 1e-3f) << t.x << " " << t.y << " " << t.z;
  }
}

}  // namespace
}  // namespace moto::test
