// The way ahead that a scripted ride by touch follows (CourseSteering on
// the race scene): nothing to follow on the grid; once racing, a bike
// heading off its path's way is steered back towards it, as much as the
// bend asks and no more than full lock.
#include <gtest/gtest.h>

#include "common/Rotation.h"
#include "race/RaceRun.h"
#include "scenes/CourseSteering.h"

namespace moto::test {
namespace {

TEST(CourseSteering, SteersTheBikeBackTowardsItsPath) {
  RaceRun run("lvl1");
  ASSERT_TRUE(run.Ready());
  const CourseSteering* steering = run.engine->FindObjectOfType<CourseSteering>();
  ASSERT_NE(steering, nullptr);
  EXPECT_FALSE(steering->SteerAhead().has_value()) << "on the grid, before the countdown ends";
  run.RunToStart();
  const struct Row {
    const char* what;
    float degrees;  // heading off the path's way, to the right
    float low, high;
  } rows[] = {
      {"along the path", 0.0f, -0.2f, 0.2f},
      {"turned right of it", 30.0f, -1.0f, -0.5f},
      {"turned left of it", -30.0f, 0.5f, 1.0f},
      {"turned back on it, left", -150.0f, 1.0f, 1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const int i = run.tracker().pathindex + 2;
    const Vec3 a = run.Node(i), b = run.Node(i + 1);
    const Vec3 along = glm::normalize(Vec3(b.x - a.x, 0.0f, b.z - a.z));
    const Vec3 dir = glm::angleAxis(r.degrees * kDeg2Rad, kUp) * along;
    run.bike->transform().SetPositionAndRotation(a + Vec3(0.0f, 0.5f, 0.0f), LookRotation(dir));
    run.engine->Frame(kFrame);
    const std::optional<float> steer = steering->SteerAhead();
    ASSERT_TRUE(steer.has_value());
    EXPECT_GE(*steer, r.low);
    EXPECT_LE(*steer, r.high);
  }
}

}  // namespace
}  // namespace moto::test
