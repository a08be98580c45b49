// The server rides many submitted runs one after another in one process, so
// a race must ride the same however many engines came before it: nothing of
// one race may survive its engine into the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RaceSession.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFrameLimit = 20000;  // well past level 1's 5,400 frames
constexpr long kHashEvery = 250;

struct RaceOutcome {
  nlohmann::json report;              // less its wall-clock seconds
  std::vector<std::uint64_t> hashes;  // the physics world every kHashEvery frames and at the end
};

// A level's headless bot race from the first frame to the result, in an
// engine of its own with the systems the headless game adds.
RaceOutcome RideLevel(int level) {
  test::TempDir dir;
  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = true});
  engine.SetOverlayWanted(false);
  RegisterGameScenes(engine.scenes());
  RaceSession& race = AddHeadlessRace(engine, RaceRequest{level, false, true});
  RaceOutcome out;
  EXPECT_TRUE(engine.scenes().LoadScene(race.SceneName()));
  long frame = 0;
  for (; frame < kFrameLimit && !race.done(); ++frame) {
    engine.Frame(kFrame);
    if (frame % kHashEvery == 0) out.hashes.push_back(PhysicsWorld::Of(engine).StateHash());
  }
  EXPECT_TRUE(race.done()) << "the race did not end within " << kFrameLimit << " frames";
  out.hashes.push_back(PhysicsWorld::Of(engine).StateHash());
  out.report = nlohmann::json::parse(race.ReportJson());
  out.report.erase("seconds");
  return out;
}

TEST(RepeatedRace, LevelOneRidesTheSameAfterOtherRacesInTheProcess) {
  const RaceOutcome first = RideLevel(1);
  RideLevel(4);  // another track in between, with its own props, riders and weather
  const RaceOutcome second = RideLevel(1);
  EXPECT_EQ(first.report, second.report);
  ASSERT_EQ(first.hashes.size(), second.hashes.size()) << "the races lasted different numbers of frames";
  for (std::size_t i = 0; i < first.hashes.size(); ++i)
    ASSERT_EQ(first.hashes[i], second.hashes[i]) << "the races part by frame " << i * kHashEvery;
}

}  // namespace
}  // namespace moto
