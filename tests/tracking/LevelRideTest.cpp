// The driver on the career levels' own terrain and paths: every level ridden
// to its last node without a crash, and the same ride on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/LevelCourse.h"

namespace moto::test {
namespace {

struct LevelRun {
  bool finished = false;
  int crashes = 0;
  int restarts = 0;
  float time = 0.0f;  // s of race time
  std::uint64_t hash = 1469598103934665603ull;
};

// Folds in the float's four raw bytes, lowest first, so even a last-bit difference between two
// rides can show; the multiply makes the order of values count.
void Mix(std::uint64_t& h, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
}

LevelRun RideLevel(const char* file) {
  LevelCourse level(file);
  EXPECT_TRUE(level.error.empty()) << level.error;
  LevelRun run;
  // EXPECT_TRUE only records the failure, so leave here: without a layout there is no start grid
  // to place the bikes on.
  if (!level.error.empty()) return run;
  MBike& bike = level.AddBike("Bike", false, 0);
  level.course.AddDriver(bike, 1.0f);
  MBike& rival = level.AddBike("Rival", true, 1);
  level.course.AddDriver(rival, 0.75f);
  level.course.RunToStart();
  // With 100 path entries last is 98, so the ride ends one short of the final index.
  const int last = static_cast<int>(bike.aiScript->path.size()) - 2;
  bool crashed = false, flashing = false;
  // At 60 Hz these 14400 frames are 240 s of frame time; a bike that gets stuck leaves finished
  // false.
  for (int i = 0; i < 60 * 240 && !run.finished; ++i) {
    level.course.Frames(1);
    const Vec3 p = bike.transform().position();
    Mix(run.hash, p.x);
    Mix(run.hash, p.y);
    Mix(run.hash, p.z);
    // Counts the change from false to true, so a crash lasting 50 frames adds one, not 50.
    run.crashes += bike.crashed && !crashed;
    run.restarts += bike.flashTimer && !flashing;
    crashed = bike.crashed;
    flashing = bike.flashTimer;
    run.finished = bike.aiScript->pathindex >= last;
  }
  run.time = bike.aiScript->timeAi;
  return run;
}

TEST(LevelRideTest, DriverRidesEveryCareerTrackWithoutACrash) {
  for (const char* file : {"lvl1.json", "lvl2.json", "lvl3.json", "lvl4.json"}) {
    const LevelRun run = RideLevel(file);
    EXPECT_TRUE(run.finished) << file;
    EXPECT_EQ(run.crashes, 0) << file;
    EXPECT_EQ(run.restarts, 0) << file;
    EXPECT_GT(run.time, 30.0f) << file;
    EXPECT_LT(run.time, 180.0f) << file;
  }
}

TEST(LevelRideTest, SameRideOnEveryRun) {
  const LevelRun a = RideLevel("lvl1.json");
  const LevelRun b = RideLevel("lvl1.json");
  // The hash takes in the position after every ridden frame, so rides that part midway are told
  // apart even when their times agree.
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.time, b.time);
}

}  // namespace
}  // namespace moto::test
