// Lerp, smooth-damp and rounding against values worked out by hand from
// their definitions (the reference column was computed in double precision).
#include <gtest/gtest.h>

#include <limits>

#include "common/Interp.h"

namespace moto {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct SmoothDampCase {
  const char* what;
  float start, goal, velocity, smoothTime, maxSpeed, dt;
  int steps;
  double expected, expectedVelocity;
};

TEST(SmoothDamp, MatchesReferenceValues) {
  const SmoothDampCase cases[] = {
      // the countdown's fade: alpha 0.75 towards 0 over 0.8 s, ten 60 Hz frames
      {"fade", 0.75f, 0.0f, 0.0f, 0.8f, kInf, 1.0f / 60, 10, 0.700644125502039, -0.5151795040456169},
      // a camera closing on a point 10 m away, one second of frames
      {"approach", 0.0f, 10.0f, 0.0f, 0.3f, kInf, 1.0f / 60, 60, 9.90159131044547, 0.570485156837849},
      // limited to 5 units per second: half a second covers well under 2.5
      {"max speed", 0.0f, 100.0f, 0.0f, 1.0f, 5.0f, 1.0f / 60, 30, 1.4110391101337303, 4.299422913053488},
      // a single large step with an initial velocity
      {"one step", 1.0f, 3.0f, 0.5f, 0.25f, kInf, 0.1f, 1, 1.4062993822726622, 5.791193793995115},
      // already at the goal but still moving: carries on past it (no snap)
      {"moving at goal", 2.0f, 2.0f, 1.0f, 0.5f, kInf, 0.02f, 1, 2.0184639418418326, 0.8493413247243112},
  };
  for (const auto& c : cases) {
    float value = c.start, velocity = c.velocity;
    for (int i = 0; i < c.steps; ++i)
      value = SmoothDamp(value, c.goal, velocity, c.smoothTime, c.maxSpeed, c.dt);
    EXPECT_NEAR(value, c.expected, 1e-4) << c.what;
    EXPECT_NEAR(velocity, c.expectedVelocity, 1e-3) << c.what;
  }
}

TEST(SmoothDamp, NeverOvershootsAndStopsAtTheGoal) {
  // A huge time step would fling a naive spring past the goal.
  float velocity = 50.0f;
  const float r = SmoothDamp(0.0f, 1.0f, velocity, 0.1f, kInf, 5.0f);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_FLOAT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, VectorFormLimitsTheLengthAndSnapsAtTheGoal) {
  Vec3 velocity(0.0f);
  const Vec3 r = SmoothDamp(Vec3(0.0f), Vec3(100.0f, 0.0f, 100.0f), velocity, 1.0f, 5.0f, 1.0f / 60);
  // Same as the float form along the diagonal with the length clamp.
  float v1 = 0.0f;
  const float along = SmoothDamp(0.0f, 141.42136f, v1, 1.0f, 5.0f, 1.0f / 60);
  EXPECT_NEAR(glm::length(r), along, 1e-4);
  Vec3 v2(30.0f, 0.0f, 0.0f);
  EXPECT_EQ(SmoothDamp(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), v2, 0.1f, kInf, 1.0f), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(v2, Vec3(0.0f));
}

TEST(Lerp, ClampsItsFactor) {
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 7.0f), 4.0f);
  EXPECT_EQ(Lerp(Vec3(0.0f), Vec3(2.0f, 4.0f, 6.0f), 3.0f), Vec3(2.0f, 4.0f, 6.0f));
}

TEST(RoundHalfToEven, TiesGoToTheEvenNeighbour) {
  const struct {
    double in, out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49999, 0}, {12.51, 13}, {7.0, 7}, {0.5, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.in), c.out) << c.in;
  EXPECT_EQ(RoundHalfToEven(45.5f), 46.0f);
}

}  // namespace
}  // namespace moto
