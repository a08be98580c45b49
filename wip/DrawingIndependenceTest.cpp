// A race's result must not hang on how (or whether) it is drawn: replays,
// verified records and the server's re-run of a race are headless, the
// player's race is windowed at some size and quality. The same level 1 race
// (the player's bike on the computer driver, three computer riders) ridden
// headless and in a real window under Xvfb, at two window sizes and the
// lowest and highest quality, gives the same report and the same physics
// world, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/HouseAdsSetup.h"
#include "app/RaceSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"
#include "progress/PrefKeys.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace moto {
namespace {

// 1/60 s frames, one 0.02 s fixed step each at the race's time scale: the
// countdown and about 25 s of racing, long enough for the pack to string
// out so that riders leave and enter the chase camera's view.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 1500;
constexpr int kCheckEvery = 300;

struct Setup {
  const char* what;
  bool windowed;
  int width, height;
  int qualityLevel;  // the renderer's, 0 lowest
  int terrainQuality;  // the "quality" preference: 0 high, 2 low
};

struct Outcome {
  std::string report;  // the race report without its wall-clock seconds
  std::vector<std::uint64_t> hashes;
};

std::string ReportWithoutClock(const RaceSession& race) {
  nlohmann::json report = nlohmann::json::parse(race.ReportJson());
  report.erase("seconds");
  return report.dump();
}

// The systems as the game's run loop adds them, headless or windowed.
Outcome Ride(const Setup& setup, std::string* error) {
  test::TempDir dir;
  Window window;  // outlives the engine: the renderer frees GL objects
  std::unique_ptr<GlBackend> backend;
  if (setup.windowed) {
    WindowSettings settings;
    settings.width = setup.width;
    settings.height = setup.height;
    settings.vsync = false;
    backend = std::make_unique<GlBackend>(window);
    if (!window.Open(settings, error) || !backend->Init(error)) return {};
  }
  Outcome out;
  {
    Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = !setup.windowed});
    engine.prefs().SetInt(prefkeys::kQuality, setup.terrainQuality);
    RegisterGameScenes(engine.scenes());
    RaceSession& race = engine.AddSystem<RaceSession>(RaceSession::kOrder, engine, RaceRequest{1, false, true});
    AudioSystem::Of(engine);
    UISystem::Install(engine);
    InstallHouseAds(engine);
    RenderSystem* renderer = nullptr;
    if (setup.windowed) {
      window.UpdateScreen(engine);
      engine.AddSystem<WindowSystem>(system_order::kWindow, engine, window);
      engine.AddSystem<InputSystem>(system_order::kInput, engine, InputSettings{}, true);
      renderer = &engine.AddSystem<RenderSystem>(system_order::kRenderer, engine, std::move(backend));
    } else {
      renderer = &engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    }
    renderer->quality().SetQualityLevel(setup.qualityLevel, true);
    if (!engine.scenes().LoadScene(race.SceneName())) {
      *error = "no scene " + race.SceneName();
      return {};
    }
    for (int frame = 1; frame <= kFrames; ++frame) {
      engine.Frame(kFrame);
      if (frame % kCheckEvery == 0) out.hashes.push_back(PhysicsWorld::Of(engine).StateHash());
    }
    out.report = ReportWithoutClock(race);
  }
  return out;
}

class DrawingIndependence : public ::testing::TestWithParam<Setup> {};

TEST_P(DrawingIndependence, WindowedRaceMatchesTheHeadlessOne) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./test.sh, which starts Xvfb";
  std::string error;
  const Outcome headless = Ride({"headless", false, 1280, 720, 2, 1}, &error);
  ASSERT_EQ(headless.hashes.size(), static_cast<std::size_t>(kFrames / kCheckEvery)) << error;
  const Outcome windowed = Ride(GetParam(), &error);
  ASSERT_EQ(windowed.hashes.size(), headless.hashes.size()) << error;
  EXPECT_EQ(windowed.report, headless.report);
  EXPECT_EQ(windowed.hashes, headless.hashes) << "the physics world after every " << kCheckEvery << " frames";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, DrawingIndependence, ::testing::Values(
    Setup{"wide_lowest", true, 1280, 720, 0, 2},    // 16:9, no shadows, half the draw distance, no tufts
    Setup{"wide_highest", true, 1280, 720, 3, 0},   // 16:9, every shadow and tuft, full distance
    Setup{"narrow_lowest", true, 800, 600, 0, 2},   // 4:3: the letterbox bars top and bottom
    Setup{"narrow_highest", true, 800, 600, 3, 0}),
    [](const ::testing::TestParamInfo<Setup>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
}  // namespace moto
