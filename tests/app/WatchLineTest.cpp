// A run recorded by the headless game (1/60 s frames) and watched with the
// frames a window gives must keep to its recorded line to the end: the
// same finish time bit for bit, the same physics world on the run's last
// step, and the bike on the recorded ghost at every pose. The same holds
// for a player's windowed run that the server rides again with even frames:
// nothing that moves the race may hang on the frame lengths (the
// countdown's release, the blink after a restart, the wheel probes, a
// rider thrown off out of view all count physics steps).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/RaceSession.h"
#include "app/ReplayRuns.h"
#include "bike/MBike.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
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

// Frame lengths, s, each list taken in turn: even frames at 60 and 30 Hz;
// vsync at 60 and 75 Hz with a late frame and a slow one; 60 Hz with a
// 0.3 s stall every few seconds (past the engine's longest frame, so the
// frame after it runs a burst of steps). Drawing itself cannot matter
// (DrawingIndependence), so the watching is headless.
struct FramePattern {
  const char* what;
  std::vector<float> frames;
};

std::vector<float> StallEvery(int frames, float stall) {
  std::vector<float> out(static_cast<std::size_t>(frames - 1), 1.0f / 60.0f);
  out.push_back(stall);
  return out;
}

const FramePattern kPatterns[] = {
    {"even 1/60 s", {1.0f / 60.0f}},
    {"even 1/30 s", {1.0f / 30.0f}},
    {"uneven", {1.0f / 60.0f, 1.0f / 75.0f, 1.0f / 40.0f, 1.0f / 60.0f, 1.0f / 24.0f}},
    {"a 0.3 s stall every 200 frames", StallEvery(200, 0.3f)},
};

// The physics world's hash after a given fixed step (counted from the
// scene's first).
class StepHash : public EngineSystem {
 public:
  StepHash(Engine& engine, std::size_t step) : engine_(engine), step_(step) {}
  void FixedStep(float) override {
    if (++steps_ == step_) hash = PhysicsWorld::Of(engine_).StateHash();
  }
  std::uint64_t hash = 0;

 private:
  Engine& engine_;
  std::size_t step_;
  std::size_t steps_ = 0;
};

struct Watched {
  std::optional<replay::Replay> run;
  std::optional<replay::GhostTrack> ghost;
  std::uint64_t lastStepHash = 0;
};

Watched Watch(const std::string& dataDir, const replay::Replay& recorded, const FramePattern& pattern) {
  Engine engine(EngineConfig{.dataDir = dataDir, .seed = recorded.info.seed, .headless = true});
  RegisterGameScenes(engine.scenes());
  SetUpReplayRide(engine, recorded);
  AddHeadlessRace(engine, RaceRequest{1, false, false});
  const StepHash& hash =
      engine.AddSystem<StepHash>(system_order::kPhysics + 1, engine, recorded.steps.size());
  Watched out;
  if (!engine.scenes().LoadScene(recorded.info.level)) return out;
  const replay::ReplaySystem& replays = replay::ReplaySystem::Of(engine);
  const std::size_t n = pattern.frames.size();
  for (std::size_t f = 0; f < 40000 && !replays.lastRun; ++f) engine.Frame(pattern.frames[f % n]);
  out.run = replays.lastRun;
  out.ghost = replays.lastGhost;
  out.lastStepHash = hash.hash;
  return out;
}

TEST(WatchLine, ARecordingWatchedWithAnyFramesKeepsToItsLine) {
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

  std::optional<std::uint64_t> firstHash;
  for (const FramePattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.what);
    const test::TempDir watchDir;
    const Watched watched = Watch(watchDir.path(), *run, pattern);
    ASSERT_TRUE(watched.run && watched.ghost) << "the watched run never ended";
    EXPECT_TRUE(watched.run->info.finished);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(watched.run->info.raceTime),
              std::bit_cast<std::uint32_t>(run->info.raceTime))
        << watched.run->info.raceTime << " s watched, " << run->info.raceTime << " s recorded";
    EXPECT_NE(watched.lastStepHash, 0u);
    if (!firstHash) firstHash = watched.lastStepHash;
    EXPECT_EQ(watched.lastStepHash, *firstHash) << "the world after the run's last step differs";
    const replay::GhostTrack& ghost = *watched.ghost;
    ASSERT_GE(ghost.positions.size() + 1, line->positions.size());
    for (std::size_t k = 0; k + 1 < line->positions.size(); ++k) {
      const float d = glm::distance(ghost.positions[k], line->positions[k]);
      ASSERT_LT(d, 1e-4f) << "off the recorded line by " << d << " m at pose " << k << " of "
                          << line->positions.size();
    }
  }
}

// Bikes thrown down on given steps (after that step's physics), so every
// frame pattern crashes them on the same one; the ragdoll, the automatic
// restart and the blink after it follow from the steps alone.
class CrashOnSteps : public EngineSystem {
 public:
  struct Crash {
    std::size_t step;
    int bike;  // 0 the player's, 1-3 the rivals in the scene's order
  };
  CrashOnSteps(Engine& engine, std::vector<Crash> crashes) : engine_(engine), crashes_(std::move(crashes)) {}
  void FixedStep(float) override {
    ++steps;
    std::vector<MBike*> bikes;
    for (MBike* b : engine_.FindObjectsOfType<MBike>())
      if (!b->ai)
        bikes.insert(bikes.begin(), b);
      else
        bikes.push_back(b);
    for (const Crash& c : crashes_)
      if (c.step == steps && c.bike < static_cast<int>(bikes.size()))
        bikes[static_cast<std::size_t>(c.bike)]->crashed = true;
    for (MBike* b : bikes) thrownOff += b->ragdoll && !wasDown_[b];
    for (MBike* b : bikes) wasDown_[b] = b->ragdoll;
    if (steps == kLastStep) {
      hash = PhysicsWorld::Of(engine_).StateHash();
      for (MBike* b : bikes) restarts += b->crashcount;
    }
  }
  static constexpr std::size_t kLastStep = 1100;
  std::size_t steps = 0;
  std::uint64_t hash = 0;
  int thrownOff = 0, restarts = 0;

 private:
  Engine& engine_;
  std::vector<Crash> crashes_;
  std::map<const MBike*, bool> wasDown_;
};

TEST(WatchLine, CrashesAndRestartsRideTheSameWhateverTheFrames) {
  // The player at 4 s of racing, the rivals after: one ahead of the chase
  // camera, one far behind it, out of view.
  const std::vector<CrashOnSteps::Crash> crashes = {{450, 0}, {600, 1}, {650, 2}, {700, 3}};
  std::optional<std::uint64_t> firstHash;
  for (const FramePattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.what);
    test::TempDir dir;
    Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = true});
    RegisterGameScenes(engine.scenes());
    engine.AddSystem<RaceSession>(RaceSession::kOrder, engine, RaceRequest{1, false, true});
    AudioSystem::Of(engine);
    UISystem::Install(engine);
    engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    const CrashOnSteps& ride = engine.AddSystem<CrashOnSteps>(system_order::kPhysics + 1, engine, crashes);
    ASSERT_TRUE(engine.scenes().LoadScene("lvl1"));
    const std::size_t n = pattern.frames.size();
    for (std::size_t f = 0; f < 20000 && ride.steps < CrashOnSteps::kLastStep; ++f)
      engine.Frame(pattern.frames[f % n]);
    ASSERT_GE(ride.steps, CrashOnSteps::kLastStep);
    EXPECT_EQ(ride.thrownOff, 4) << "every crashed bike throws its rider off";
    EXPECT_EQ(ride.restarts, 4) << "every crashed bike is put back once";
    if (!firstHash) firstHash = ride.hash;
    EXPECT_EQ(ride.hash, *firstHash) << "the world after step " << CrashOnSteps::kLastStep << " differs";
  }
}

}  // namespace
}  // namespace moto
