// The race's simulation pinned to one number: level 1 with the player's
// bike and three computer riders, ridden for a fixed number of frames, must
// leave the physics world in exactly the state it always has. A change that
// moves the simulation (a tuning value, the order of a step, the wheel model)
// fails here, and the change updates the pinned value on purpose.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/ui/UISystem.h"
#include "replay/SimulationVersion.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "tracking/RiderDriver.h"

namespace moto {
namespace {

// 1/60 s frames as the headless game runs them; with the race's time scale
// of 1.2 each frame is one fixed step of 0.02 s. 1500 steps cover the
// five-second countdown and 25 s of racing: the start, the first jumps and
// corners, and the pack spreading out.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 1500;
constexpr int kCheckEvery = 500;
constexpr int kLeastNodesRidden = 60;  // path nodes lie about 4 m apart

// The world after frames 500, 1000 and 1500. Update these only for a
// change meant to move the simulation, and say so in its commit.
constexpr std::uint64_t kPinned[] = {0x98a227b2bbe1f9c9ull, 0x6adb9fc74c7ab1abull, 0x22ea03ae5357226dull};

MBike* PlayersBike(Engine& engine) {
  for (MBike* bike : engine.FindObjectsOfType<MBike>())
    if (!bike->ai) return bike;
  return nullptr;
}

// The scene "lvl1" as the headless game runs it, the player's bike ridden
// by the computer riders' driver (as --bot does): every input is a fixed
// function of the world, so the run repeats bit for bit.
std::vector<std::uint64_t> RideLevelOne() {
  test::TempDir dir;
  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = true});
  RegisterGameScenes(engine.scenes());
  AudioSystem::Of(engine);
  UISystem::Install(engine);
  engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  EXPECT_TRUE(engine.scenes().LoadScene("lvl1"));
  std::vector<std::uint64_t> hashes;
  bool driven = false;
  for (int frame = 1; frame <= kFrames; ++frame) {
    engine.Frame(kFrame);
    MBike* bike = PlayersBike(engine);
    if (!driven && bike && bike->started()) {
      bike->driver = &bike->gameObject().AddComponent<RiderDriver>();
      driven = true;
    }
    if (frame % kCheckEvery == 0) hashes.push_back(PhysicsWorld::Of(engine).StateHash());
  }
  // A pinned world is only worth its hash while the race is on: four bikes,
  // the player's well along the track.
  EXPECT_TRUE(driven) << "the player's bike never started";
  EXPECT_EQ(engine.FindObjectsOfType<MBike>().size(), 4u) << "a four-bike race";
  const MBike* bike = PlayersBike(engine);
  EXPECT_TRUE(bike && bike->aiScript && bike->aiScript->pathindex > kLeastNodesRidden)
      << "the player's bike is at node " << (bike && bike->aiScript ? bike->aiScript->pathindex : -1);
  return hashes;
}

std::string Hex(const std::vector<std::uint64_t>& hashes) {
  std::string out;
  for (std::uint64_t h : hashes) {
    char text[32];
    std::snprintf(text, sizeof text, "%s0x%016llxull", out.empty() ? "" : ", ",
                  static_cast<unsigned long long>(h));
    out += text;
  }
  return out;
}

TEST(Determinism, LevelOneRaceLeavesThePinnedWorld) {
  const std::vector<std::uint64_t> hashes = RideLevelOne();
  const std::vector<std::uint64_t> pinned(std::begin(kPinned), std::end(kPinned));
  EXPECT_EQ(hashes, pinned)
      << "The level 1 race no longer leaves the pinned physics world (hashes after every " << kCheckEvery
      << " frames: " << Hex(hashes)
      << "). If this change is meant to move the simulation, update kPinned in "
         "tests/scenes/DeterminismTest.cpp to these values on purpose and say so in the "
         "commit; otherwise the change altered the race by accident.";
  // Replays carry the simulation's version: the last pinned world.
  EXPECT_EQ(kPinned[std::size(kPinned) - 1], replay::kSimulationVersion)
      << "src/replay/SimulationVersion.h names the last pinned hash; move it with kPinned";
}

}  // namespace
}  // namespace moto
