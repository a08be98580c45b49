// The computer riders race: on level 1 the four bikes, the player's ridden
// by the driver too, all finish, none of them crashes in the first seconds
// off the grid, and they come home within about 10% of one another
// (MOTO_PACK_SCENE=lvl3 rides another track and prints its arrivals).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RaceRun.h"
#include "tracking/RiderDriver.h"

namespace moto::test {
namespace {

struct Arrival {
  std::vector<float> times;  // s, every bike that finished
  int startCrashes = 0;      // in the first 7 s
};

Arrival RacePack(const char* scene) {
  RaceRun run(scene);
  EXPECT_TRUE(run.Ready());
  if (!run.Ready()) return {};
  RiderDriver& driver = run.bike->gameObject().AddComponent<RiderDriver>();
  run.bike->driver = &driver;
  std::vector<MBike*> bikes;
  for (MBike* b : run.engine->FindObjectsOfType<MBike>())
    if (b->gameObject().activeInHierarchy()) bikes.push_back(b);
  run.RunToStart();
  Arrival a;
  std::vector<bool> done(bikes.size(), false);
  for (int frame = 0; frame < 300 * 50; ++frame) {
    run.engine->Frame(kFrame);
    for (std::size_t i = 0; i < bikes.size(); ++i) {
      AiMotorv3* t = bikes[i]->aiScript.get();
      if (frame < 7 * 50 && bikes[i]->crashed && !done[i]) {
        ++a.startCrashes;
        done[i] = true;
      }
      if (frame == 7 * 50) done.assign(bikes.size(), false);
      if (frame > 7 * 50 && t && t->isFinishLine && !done[i]) {
        done[i] = true;
        a.times.push_back(t->timeAi);
      }
    }
    if (a.times.size() == bikes.size()) break;
  }
  return a;
}

TEST(PackRace, FourRidersFinishCloseTogetherWithoutAStartPileUp) {
  const char* scene = std::getenv("MOTO_PACK_SCENE") ? std::getenv("MOTO_PACK_SCENE") : "lvl1";
  const Arrival a = RacePack(scene);
  std::string line;
  for (float t : a.times) line += " " + std::to_string(t);
  std::printf("%s arrivals:%s, start crashes %d\n", scene, line.c_str(), a.startCrashes);
  ASSERT_EQ(a.times.size(), 4u);
  EXPECT_EQ(a.startCrashes, 0);
  const auto [lo, hi] = std::minmax_element(a.times.begin(), a.times.end());
  EXPECT_LT(*hi, *lo * 1.10f);
}

}  // namespace
}  // namespace moto::test
