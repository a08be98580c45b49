// A level 1 race frame, as the player sees it: the race scene with its HUD,
// the player's bike ridden by the computer riders' driver, measured at points
// of the race (on the grid in the countdown, then 20 s and 45 s after the
// start at the Low, Medium and High quality levels; 78 s, the heaviest
// stretch, at Medium). The race runs to
// the point without drawing (the same frames, so the same place every run),
// then every frame is drawn and timed. Counters per frame: wall, main-thread
// CPU and all threads' CPU (a software rasteriser's workers included) in ms,
// draws, shadow draws, triangles, vertices uploaded, shaded fragments.
// Run under Xvfb with Mesa (tools/test-setup/xvfb.sh): 1280 x 720.
// MOTO_BENCH_SHOTS=DIR writes each case's first drawn frame there as PNG.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/render/BenchWindow.h"
#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "tracking/RiderDriver.h"

namespace moto {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Frames from the scene's load: the countdown lasts 5 s. The last point is
// the race's heaviest stretch near the finish (the most ground and props
// in view).
constexpr long kPointFrames[] = {240, 300 + 20 * 60, 300 + 45 * 60, 300 + 78 * 60};

// Passes the frame to the real backend only while `drawing`: the race runs
// to its point at the cost of the scene walk alone.
class GatedBackend final : public RenderBackend {
 public:
  explicit GatedBackend(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}
  bool drawing = false;
  void BeginFrame(const FrameSetup& frame) override {
    if (drawing) inner_->BeginFrame(frame);
  }
  void DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) override {
    if (drawing) inner_->DrawView(view, items);
  }
  void DrawOverlay(const OverlayDrawList& overlay) override {
    if (drawing) inner_->DrawOverlay(overlay);
  }
  Image ReadPixels() override { return drawing ? inner_->ReadPixels() : Image{}; }
  void Present() override {
    if (drawing) inner_->Present();
  }
  RenderStats stats() const override { return drawing ? inner_->stats() : RenderStats{}; }
  bool SupportsGpuSkinning() const override { return inner_->SupportsGpuSkinning(); }

 private:
  std::unique_ptr<RenderBackend> inner_;
};

MBike* PlayersBike(Engine& engine) {
  for (MBike* bike : engine.FindObjectsOfType<MBike>())
    if (!bike->ai) return bike;
  return nullptr;
}

// Level 1 run to `frames` frames after its load, the driver on the player's bike.
void RideTo(Engine& engine, long frames) {
  engine.scenes().LoadScene("lvl1");
  bool driven = false;
  for (long f = 0; f < frames; ++f) {
    engine.Frame(kFrameTime);
    MBike* bike = driven ? nullptr : PlayersBike(engine);
    if (bike && bike->started()) {
      bike->driver = &bike->gameObject().AddComponent<RiderDriver>();
      driven = true;
    }
  }
}

std::string TempDataDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
  return mkdtemp(dir.data()) ? dir : std::string();
}

void BM_RaceFrameWindowed(benchmark::State& state) {
  Window window;
  auto gl = OpenBenchWindow(state, window, state.range(2) != 0);
  if (!gl) return;
  const std::string dataDir = TempDataDir();
  {
    EngineConfig config;
    config.dataDir = dataDir;
    config.headless = false;
    Engine engine(config);
    window.UpdateScreen(engine);
    auto gated = std::make_unique<GatedBackend>(std::move(gl));
    GatedBackend& gate = *gated;
    engine.AddSystem<WindowSystem>(system_order::kWindow, engine, window);
    RenderSystem& renderer =
        engine.AddSystem<RenderSystem>(system_order::kRenderer, engine, std::move(gated));
    renderer.quality().SetQualityLevel(static_cast<int>(state.range(0)), true);
    renderer.display().renderScale = static_cast<float>(state.range(3)) / 100.0f;
    if (const long shadow = state.range(4); shadow != 0) {
      QualityLevel level = renderer.quality().current();
      level.shadowResolution = shadow == 1 ? 0 : static_cast<int>(shadow);
      renderer.quality().SetCustomLevel(level);
    }
    UISystem::Install(engine);
    RegisterGameScenes(engine.scenes());
    RideTo(engine, kPointFrames[state.range(1)]);
    gate.drawing = true;
    for (int i = 0; i < 5; ++i) engine.Frame(kFrameTime);  // GPU copies made once
    if (const char* shots = std::getenv("MOTO_BENCH_SHOTS")) {
      std::string error;
      renderer.RequestCapture();
      engine.Frame(kFrameTime);
      WritePng(renderer.TakeCapture(),
               std::string(shots) + "/race_q" + std::to_string(state.range(0)) + "_p" +
                   std::to_string(state.range(1)) + (state.range(2) != 0 ? "_gles" : "") + ".png",
               &error);
    }
    double mainCpu = 0.0, allCpu = 0.0, wall = 0.0;
    RenderStats sum;
    for (auto _ : state) {
      const double m0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds();
      const auto w0 = std::chrono::steady_clock::now();
      engine.Frame(kFrameTime);
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
      mainCpu += ThreadCpuSeconds() - m0;
      allCpu += ProcessCpuSeconds() - p0;
      const RenderStats s = renderer.stats();
      sum.drawCalls += s.drawCalls;
      sum.shadowDraws += s.shadowDraws;
      sum.triangles += s.triangles;
      sum.verticesUploaded += s.verticesUploaded;
      sum.shadedFragments += s.shadedFragments;
      sum.backendCpuMs += s.backendCpuMs;
    }
    const double n = double(state.iterations());
    state.counters["wall_ms"] = wall / n * 1e3;
    state.counters["main_cpu_ms"] = mainCpu / n * 1e3;
    state.counters["game_cpu_ms"] = mainCpu / n * 1e3 - sum.backendCpuMs / n;
    state.counters["all_cpu_ms"] = allCpu / n * 1e3;
    state.counters["draws"] = sum.drawCalls / n;
    state.counters["shadow_draws"] = sum.shadowDraws / n;
    state.counters["triangles"] = double(sum.triangles) / n;
    state.counters["vertices_up"] = double(sum.verticesUploaded) / n;
    state.counters["fragments_M"] = sum.shadedFragments / n / 1e6;
  }
  std::filesystem::remove_all(dataDir);
}
// Arguments: quality level (0 Low, 2 Medium, 3 High), point of the race,
// OpenGL ES, render scale in percent of the window per side (the settings
// page's 50-100 %), shadow map texels per side (0 the level's own, 1 none).
BENCHMARK(BM_RaceFrameWindowed)
    ->ArgsProduct({{0, 2, 3}, {0, 1, 2}, {0}, {100}, {0}})
    ->Args({2, 3, 0, 100, 0})
    ->Args({2, 1, 1, 100, 0})
    ->Args({2, 1, 0, 75, 0})
    ->Args({2, 1, 0, 50, 0})
    ->Args({2, 0, 0, 100, 1})
    ->Args({2, 0, 0, 100, 512})
    ->Args({2, 0, 0, 100, 2048})
    ->ArgNames({"quality", "point", "gles", "scale", "shadow"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);  // fixed, so the race is ridden to its point once per case

// The same race without a window: the scene walk and visibility alone.
void BM_RaceFrameHeadless(benchmark::State& state) {
  const std::string dataDir = TempDataDir();
  {
    EngineConfig config;
    config.dataDir = dataDir;
    Engine engine(config);
    RenderSystem& renderer = engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    UISystem::Install(engine);
    RegisterGameScenes(engine.scenes());
    RideTo(engine, kPointFrames[state.range(0)]);
    for (auto _ : state) engine.Frame(kFrameTime);
    state.counters["visible"] = renderer.visibleRenderers();
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RaceFrameHeadless)
    ->DenseRange(0, 3)
    ->ArgName("point")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
}  // namespace moto
