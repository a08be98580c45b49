// A run recorded by the headless game (1/60 s frames) and watched with the
// uneven frames a window gives must keep to its recorded line to the end:
// the same finish time bit for bit and the bike on the recorded ghost at
// every pose. It does not yet: the countdown's release waits in game time
// and so lands on the frame after its second, not on a fixed step (the
// first pose off the line is at the release, 5.1 s in), and a second,
// smaller drift shows near 49 s with even frames through the countdown.
// Disabled until the race's timed waits count fixed steps.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "ads/HouseAdsSetup.h"
#include "app/RaceSession.h"
#include "app/ReplayRuns.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/ui/UISystem.h"
#include "replay/ReplayStore.h"
#include "replay/ReplaySystem.h"
#include "scenes/Scenes.h"
#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace moto {
namespace {

// Frame lengths a window gives, s, in turn: vsync at 60 and 75 Hz, a late
// frame, a slow one. Drawing itself cannot matter (DrawingIndependence).
constexpr float kFrames[] = {1.0f / 60.0f, 1.0f / 75.0f, 1.0f / 40.0f, 1.0f / 60.0f, 1.0f / 24.0f};

TEST(WatchLine, DISABLED_ARecordingWatchedWithUnevenFramesKeepsToItsLine) {
  test::TempDir dir;
  const test::GameRun recorded = test::RunGameBinary("--headless --race 1 --bot --data-dir " +
                                                     dir.File("data") + " --record " + dir.File("run.mxr"));
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  std::string error;
  const std::optional<replay::Replay> run = ReadReplayFile(dir.File("run.mxr"), &error);
  ASSERT_TRUE(run) << error;
  ASSERT_TRUE(run->info.finished);
  const std::optional<replay::GhostTrack> line =
      replay::ReplayStore(dir.File("data") + "/replays").Ghost("lvl1");
  ASSERT_TRUE(line && !line->positions.empty()) << "the recording kept no ghost";

  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = run->info.seed, .headless = true});
  RegisterGameScenes(engine.scenes());
  SetUpReplayRide(engine, *run);
  engine.AddSystem<RaceSession>(RaceSession::kOrder, engine, RaceRequest{1, false, false});
  AudioSystem::Of(engine);
  UISystem::Install(engine);
  InstallHouseAds(engine);
  engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  ASSERT_TRUE(engine.scenes().LoadScene(run->info.level));
  const replay::ReplaySystem& replays = replay::ReplaySystem::Of(engine);
  for (int f = 0; f < 20000 && !replays.lastRun; ++f) engine.Frame(kFrames[f % std::size(kFrames)]);

  ASSERT_TRUE(replays.lastRun && replays.lastGhost) << "the watched run never ended";
  EXPECT_TRUE(replays.lastRun->info.finished);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(replays.lastRun->info.raceTime),
            std::bit_cast<std::uint32_t>(run->info.raceTime))
      << replays.lastRun->info.raceTime << " s watched, " << run->info.raceTime << " s recorded";
  const replay::GhostTrack& watched = *replays.lastGhost;
  ASSERT_GE(watched.positions.size() + 1, line->positions.size());
  for (std::size_t k = 0; k + 1 < line->positions.size(); ++k) {
    const float d = glm::distance(watched.positions[k], line->positions[k]);
    ASSERT_LT(d, 1e-4f) << "off the recorded line by " << d << " m at pose " << k << " of "
                        << line->positions.size();
  }
}

}  // namespace
}  // namespace moto
