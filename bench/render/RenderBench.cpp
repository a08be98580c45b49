// CPU time per frame of "render_test" with 500 extra props: the windowed
// renderer under Xvfb and Mesa (run with DISPLAY set, for example through
// tools/test-setup/xvfb.sh), and the headless scene walk. Counters: draw
// calls and triangles per frame, renderers seen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/render/BenchWindow.h"
#include "platform/core/Engine.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "scenes/RenderTestScene.h"

namespace moto {
namespace {

constexpr int kExtraProps = 500;

void Report(benchmark::State& state, const RenderSystem& renderer) {
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = renderer.stats().triangles;
  state.counters["visible"] = renderer.visibleRenderers();
}

void BM_RenderTestFrameWindowed(benchmark::State& state) {
  Window window;
  auto backend = OpenBenchWindow(state, window, state.range(0) != 0);
  if (!backend) return;
  {
    Engine engine;
    window.UpdateScreen(engine);
    engine.AddSystem<WindowSystem>(system_order::kWindow, engine, window);
    RenderSystem& renderer =
        engine.AddSystem<RenderSystem>(system_order::kRenderer, engine, std::move(backend));
    renderer.quality().SetQualityLevel(static_cast<int>(state.range(1)), true);
    engine.scenes().Register("render_test_500", [](Engine& e) { BuildRenderTestScene(e, kExtraProps); });
    engine.scenes().LoadScene("render_test_500");
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);  // uploads and terrain chunks happen once
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    Report(state, renderer);
  }
}
// Arguments: OpenGL ES or not, quality level (the default is 2).
BENCHMARK(BM_RenderTestFrameWindowed)
    ->ArgsProduct({{0, 1}, {2}})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 3})
    ->ArgNames({"gles", "quality"})
    ->Unit(benchmark::kMillisecond);

void BM_RenderTestFrameHeadless(benchmark::State& state) {
  Engine engine;
  RenderSystem& renderer = engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  engine.scenes().Register("render_test_500", [](Engine& e) { BuildRenderTestScene(e, kExtraProps); });
  engine.scenes().LoadScene("render_test_500");
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  Report(state, renderer);
}
BENCHMARK(BM_RenderTestFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
