// The first 15 s off the grid on every career level: the four bikes (the
// player's ridden by the driver) get away without touching and without a
// crash. Each pair coming within a handlebar's width counts once until they
// part; every contact and crash is printed with its time, the two riders
// and where on the lap it was (the path node, 4 m apart), so a failure says
// whether it was the grid, the first bend or a narrowing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RaceRun.h"
#include "tracking/RiderDriver.h"

namespace moto::test {
namespace {

constexpr float kTouch = 1.0f;   // m between two bikes' centres: side by side, bars touching
constexpr int kSteps = 15 * 50;  // the first 15 s of racing, in 0.02 s steps

struct StartCount {
  int contacts = 0;
  int crashes = 0;
  std::string log;  // one line per contact or crash
};

StartCount RideTheStart(const std::string& scene) {
  RaceRun run(scene.c_str());
  EXPECT_TRUE(run.Ready());
  if (!run.Ready()) return {};
  const std::vector<MBike*> bikes = run.DriveThePack();
  run.RunToStart();
  StartCount c;
  std::vector<bool> close(bikes.size() * bikes.size(), false), down(bikes.size(), false);
  char line[160];
  for (int step = 1; step <= kSteps; ++step) {
    run.engine->Frame(kFrame);
    const float at = float(step) / 50.0f;
    std::size_t k = 0;
    for (std::size_t i = 0; i < bikes.size(); ++i) {
      const AiMotorv3* t = bikes[i]->aiScript.get();
      if (bikes[i]->crashed && !down[i]) {
        ++c.crashes;
        std::snprintf(line, sizeof line, "  %.2f s crash %s at node %d\n", at,
                      bikes[i]->gameObject().name().c_str(), t ? t->pathindex : -1);
        c.log += line;
      }
      down[i] = bikes[i]->crashed;
      for (std::size_t j = i + 1; j < bikes.size(); ++j, ++k) {
        const float gap = glm::length(bikes[i]->transform().position() - bikes[j]->transform().position());
        const bool near = !bikes[i]->rb->isKinematic() && !bikes[j]->rb->isKinematic() && gap < kTouch;
        if (near && !close[k]) {
          ++c.contacts;
          std::snprintf(line, sizeof line, "  %.2f s contact %s - %s at node %d, %.0f/%.0f km/h\n", at,
                        bikes[i]->gameObject().name().c_str(), bikes[j]->gameObject().name().c_str(),
                        t ? t->pathindex : -1, bikes[i]->bikeSpeed, bikes[j]->bikeSpeed);
          c.log += line;
        }
        close[k] = near;
      }
    }
  }
  return c;
}

struct StartCase {
  int level;
  int contacts, crashes;  // the most allowed
};

class StartPack : public testing::TestWithParam<StartCase> {};

TEST_P(StartPack, FirstFifteenSecondsHaveNoContactsOrCrashes) {
  const StartCase& want = GetParam();
  const std::string scene = "lvl" + std::to_string(want.level);
  const StartCount c = RideTheStart(scene);
  std::printf("%s first 15 s: contacts %d, crashes %d\n%s", scene.c_str(), c.contacts, c.crashes,
              c.log.c_str());
  EXPECT_LE(c.contacts, want.contacts);
  EXPECT_LE(c.crashes, want.crashes);
}

// clang-format off
const StartCase kLevels[] = {
    {1, 0, 0},  {2, 0, 0},  {3, 0, 0},  {4, 0, 0},  {5, 0, 0},
    {6, 0, 0},  {7, 0, 0},  {8, 0, 0},  {9, 0, 0},  {10, 0, 0},
    {11, 0, 0}, {12, 0, 0}, {13, 0, 0}, {14, 0, 0}, {15, 0, 0},
    {16, 0, 0}, {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(CareerLevels, StartPack, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<StartCase>& p) {
                           return "lvl" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace moto::test
