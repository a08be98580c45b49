// A race's result must not hang on how (or whether) it is drawn: replays,
// verified records and the server's re-run of a race are headless, the
// player's race is windowed at some size and quality. The same level 1 race
// (the player's bike on the computer driver, three computer riders) ridden
// headless and in a real window under Xvfb, at 1280 x 720 with the lowest
// quality and at 800 x 600 with the highest, gives the same report, the same physics world
// bit for bit, and the same answers to "is this rider in view?" frame by
// frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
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
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"
#include "progress/PrefKeys.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace moto {
namespace {

// 1/60 s frames, one 0.02 s fixed step each at the race's time scale: the
// five-second countdown and about 9 s of racing: the computer riders come
// into the chase camera's view from about frame 450 and leave and re-enter
// it until about frame 640.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 700;
constexpr int kCheckEvery = 100;

struct Setup {
  const char* what;
  bool windowed;
  int width, height;
  int qualityLevel;    // the renderer's, 0 lowest
  int terrainQuality;  // the "quality" preference: 0 high, 2 low
};

struct Outcome {
  std::string report;  // the race report without its wall-clock seconds
  std::vector<std::uint64_t> hashes;
  std::string riderViews;  // per frame and rider: 1 in view, 0 not
};

std::string ReportWithoutClock(const RaceSession& race) {
  nlohmann::json report = nlohmann::json::parse(race.ReportJson());
  report.erase("seconds");
  return report.dump();
}

// The systems as the game's run loop adds them, headless or windowed; the
// windowed renderer draws at half the window's pixels per side (what it
// draws cannot matter, and llvmpipe is slow).
std::optional<Outcome> Ride(const Setup& setup, std::string* error) {
  test::TempDir dir;
  Window window;  // outlives the engine: the renderer frees GL objects
  std::unique_ptr<GlBackend> backend;
  if (setup.windowed) {
    WindowSettings settings;
    settings.width = setup.width;
    settings.height = setup.height;
    settings.vsync = false;
    settings.ignoreFocusLoss = true;  // parallel test windows take focus from each other
    backend = std::make_unique<GlBackend>(window);
    if (!window.Open(settings, error) || !backend->Init(error)) return std::nullopt;
  }
  Outcome out;
  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = !setup.windowed});
  engine.prefs().SetInt(prefkeys::kQuality, setup.terrainQuality);
  engine.SetOverlayWanted(setup.windowed);  // as the game's headless race run leaves it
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
    renderer->display().renderScale = 0.5f;
  } else {
    renderer = &engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  }
  renderer->quality().SetQualityLevel(setup.qualityLevel, true);
  if (!engine.scenes().LoadScene(race.SceneName())) {
    *error = "no scene " + race.SceneName();
    return std::nullopt;
  }
  for (int frame = 1; frame <= kFrames; ++frame) {
    engine.Frame(kFrame);
    for (const SkinnedMeshRenderer* rider : engine.FindObjectsOfType<SkinnedMeshRenderer>())
      out.riderViews += rider->isVisible() ? '1' : '0';
    if (frame % kCheckEvery == 0) out.hashes.push_back(PhysicsWorld::Of(engine).StateHash());
  }
  out.report = ReportWithoutClock(race);
  return out;
}

const Outcome& Headless() {
  static const Outcome outcome = [] {
    std::string error;
    std::optional<Outcome> o = Ride({"headless", false, 1280, 720, 2, 1}, &error);
    EXPECT_TRUE(o) << error;
    return o.value_or(Outcome{});
  }();
  return outcome;
}

TEST(DrawingIndependence, RidersGoOutOfViewAndBackInTheHeadlessRace) {
  const std::string& views = Headless().riderViews;
  ASSERT_FALSE(views.empty());
  // Somewhere a rider is in view and somewhere one is not: the answer the
  // game reads is worth comparing.
  EXPECT_NE(views.find('1'), std::string::npos);
  EXPECT_NE(views.find('0'), std::string::npos);
}

class DrawingIndependence : public ::testing::TestWithParam<Setup> {};

TEST_P(DrawingIndependence, WindowedRaceMatchesTheHeadlessOne) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./test.sh, which starts Xvfb";
  const Outcome& headless = Headless();
  ASSERT_EQ(headless.hashes.size(), static_cast<std::size_t>(kFrames / kCheckEvery));
  std::string error;
  const std::optional<Outcome> windowed = Ride(GetParam(), &error);
  ASSERT_TRUE(windowed) << error;
  EXPECT_EQ(windowed->report, headless.report);
  EXPECT_EQ(windowed->hashes, headless.hashes)
      << "the physics world after every " << kCheckEvery << " frames";
  EXPECT_EQ(windowed->riderViews, headless.riderViews) << "which riders were in view, frame by frame";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, DrawingIndependence, ::testing::Values(
    // 16:9, no shadows, a short draw distance, few tufts
    Setup{"wide_lowest", true, 1280, 720, 0, 2},
    // 4:3 (the letterbox bars top and bottom), every shadow and tuft, the full distance
    Setup{"narrow_highest", true, 800, 600, 3, 0}),
    [](const ::testing::TestParamInfo<Setup>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
}  // namespace moto
