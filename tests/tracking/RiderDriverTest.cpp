// The computer riders' driver on the test course: it completes the course
// (a climb, a plateau, a descent and a kicker) without crashing, the same
// way on every run, and riders of different skill differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

struct Ride {
  float finishTime = 0.0f;  // s of race time to pass z 380, 0 when it never did
  int crashes = 0;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a of the pose every step
};

void Mix(std::uint64_t& h, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
}

Ride RideTheCourse(float skill, bool withRival) {
  BikeCourse course;
  MBike& bike = course.AddBike("Bike", false, 0.0f);
  course.AddDriver(bike, skill);
  if (withRival) course.AddDriver(course.AddBike("Rival", true, 2.5f), 0.7f);
  course.RunToStart();
  Ride r;
  bool wasCrashed = false;
  for (int i = 0; i < 60 * 60 && r.finishTime == 0.0f; ++i) {
    course.Frames(1);
    const Vec3 p = bike.transform().position();
    Mix(r.hash, p.x);
    Mix(r.hash, p.y);
    Mix(r.hash, p.z);
    if (bike.crashed && !wasCrashed) ++r.crashes;
    wasCrashed = bike.crashed;
    if (p.z > 380.0f) r.finishTime = bike.aiScript->timeAi;
  }
  return r;
}

TEST(RiderDriverTest, CompletesTheCourseWithoutCrashingAndRepeats) {
  const Ride a = RideTheCourse(1.0f, true);
  EXPECT_GT(a.finishTime, 0.0f);
  EXPECT_LT(a.finishTime, 40.0f);
  EXPECT_EQ(a.crashes, 0);
  const Ride b = RideTheCourse(1.0f, true);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.finishTime, b.finishTime);
}

TEST(RiderDriverTest, LowerSkillIsSlower) {
  const Ride fast = RideTheCourse(1.0f, false);
  const Ride slow = RideTheCourse(0.6f, false);
  EXPECT_EQ(slow.crashes, 0);
  EXPECT_GT(slow.finishTime, fast.finishTime);
}

}  // namespace
}  // namespace moto::test
