// The Euler and quaternion rules every component relies on.
#include <gtest/gtest.h>

#include "common/Rotation.h"

namespace moto {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(Euler, AppliesZThenXThenY) {
  // Roll 90 then yaw 90: the right axis first turns up (roll), and yaw
  // leaves it pointing up.
  const Quat q = Euler(0.0f, 90.0f, 90.0f);
  ExpectNear(q * kRight, kUp, 1e-5f, "right after roll and yaw");
  // Pitch 90 then yaw 90: forward turns down, yaw cannot move it.
  ExpectNear(Euler(90.0f, 90.0f, 0.0f) * kForward, -kUp, 1e-5f, "forward after pitch");
  // Yaw 90 alone turns forward to the right (left-handed, y up).
  ExpectNear(Euler(0.0f, 90.0f, 0.0f) * kForward, kRight, 1e-5f, "yaw");
}

TEST(Euler, RoundTripsAndReadsBackIn0To360) {
  const Vec3 cases[] = {
      {10, 20, 30}, {80, 200, 350}, {359, 1, 179}, {45, 0, 0}, {0, 270, 0}, {300, 45, 90},  // x 300 = -60
  };
  for (const Vec3& e : cases) {
    const Vec3 back = EulerAngles(Euler(e));
    ExpectNear(back, e, 2e-3f, "round trip");
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // An x beyond 90 comes back as its equivalent with y and z turned round.
  const Vec3 folded = EulerAngles(Euler(120.0f, 0.0f, 0.0f));
  ExpectNear(folded, Vec3(60.0f, 180.0f, 180.0f), 2e-3f, "x beyond 90");
}

TEST(Euler, JustBelow360MeansNoseUp) {
  const Quat noseUp = Euler(-10.0f, 0.0f, 0.0f);
  EXPECT_NEAR(EulerAngles(noseUp).x, 350.0f, 1e-3f);
  EXPECT_GT((noseUp * kForward).y, 0.0f);
  EXPECT_NEAR(WrapAngle180(EulerAngles(noseUp).x), -10.0f, 1e-3f);
  EXPECT_LT((Euler(10.0f, 0.0f, 0.0f) * kForward).y, 0.0f);  // small positive x: nose down
}

TEST(Angles, WrapAndShortestArc) {
  EXPECT_FLOAT_EQ(WrapAngle180(190.0f), -170.0f);
  EXPECT_FLOAT_EQ(WrapAngle180(180.0f), 180.0f);
  EXPECT_FLOAT_EQ(WrapAngle180(-540.0f), 180.0f);
  EXPECT_FLOAT_EQ(WrapAngle360(-30.0f), 330.0f);
  EXPECT_FLOAT_EQ(WrapAngle360(-1e-8f), 0.0f);
  EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);  // through 0, not through 180
  EXPECT_FLOAT_EQ(LerpAngle(10.0f, 350.0f, 2.0f), -10.0f);  // factor clamped
  EXPECT_FLOAT_EQ(DeltaAngle(1080.0f, 90.0f), 90.0f);
}

TEST(LookRotation, ForwardAlongTheDirectionAndUpKeptUp) {
  const Vec3 d = glm::normalize(Vec3(3.0f, 1.0f, -2.0f));
  const Quat q = LookRotation(d);
  ExpectNear(q * kForward, d, 1e-5f, "forward");
  EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5f);  // no roll
  EXPECT_GT((q * kUp).y, 0.0f);
  // Straight down still gives a valid rotation.
  ExpectNear(LookRotation(-kUp) * kForward, -kUp, 1e-5f, "straight down");
  EXPECT_FLOAT_EQ(AngleBetween(LookRotation(Vec3(0.0f)), IdentityQuat()), 0.0f);
}

TEST(QuatInterpolation, ClampsAndTakesTheShorterWay) {
  const Quat a = Euler(0.0f, 10.0f, 0.0f), b = Euler(0.0f, 350.0f, 0.0f);
  EXPECT_NEAR(WrapAngle180(EulerAngles(Slerp(a, b, 0.5f)).y), 0.0f, 1e-3f);
  EXPECT_NEAR(WrapAngle180(EulerAngles(Nlerp(a, b, 0.5f)).y), 0.0f, 1e-3f);
  EXPECT_NEAR(AngleBetween(Slerp(a, b, 5.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(AngleBetween(Slerp(a, b, -5.0f), a), 0.0f, 1e-2f);
  // A quarter of the way round covers a quarter of the angle.
  EXPECT_NEAR(AngleBetween(Slerp(IdentityQuat(), Euler(0, 120, 0), 0.25f), IdentityQuat()), 30.0f, 1e-2f);
  EXPECT_NEAR(AngleBetween(FromToRotation(kForward, kUp) * IdentityQuat(), Euler(-90, 0, 0)), 0.0f, 1e-2f);
}

}  // namespace
}  // namespace moto
