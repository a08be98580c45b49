// Cost of the UI per frame: the ui_test scene (nine language lines, every
// widget) laid out, hit-tested and drawn into the overlay list; and shaping
// a fresh line of text, as a race clock does every frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextShaper.h"
#include "platform/ui/UISystem.h"
#include "scenes/UiTestScene.h"

namespace {

struct Scene {
  Scene() : ui(moto::UISystem::Install(engine)) {
    moto::Log::SetStderr(false);
    engine.scenes().Register("ui_test", moto::BuildUiTestScene);
    engine.scenes().LoadScene("ui_test");
    engine.Frame(1.0f / 60.0f);
  }
  moto::Engine engine;
  moto::UISystem& ui;
};

// A whole engine frame of the scene: the UI's start-of-frame pointer work
// and its drawing (the scene's own behaviours are tiny).
void BM_UiTestFrame(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.engine.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(s.engine.overlay().vertices.data());
  }
  state.counters["quads"] = static_cast<double>(s.engine.overlay().indices.size() / 6);
  state.counters["batches"] = static_cast<double>(s.engine.overlay().batches.size());
}
BENCHMARK(BM_UiTestFrame);

void BM_LayoutAndDraw(benchmark::State& state) {
  Scene s;
  moto::OverlayDrawList list;
  for (auto _ : state) {
    list.Clear();
    s.ui.LayoutAll();
    s.ui.Draw(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
}
BENCHMARK(BM_LayoutAndDraw);

void BM_HitTest(benchmark::State& state) {
  Scene s;
  s.ui.LayoutAll();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.HitTest(moto::Vec2(900.0f, 300.0f)));
}
BENCHMARK(BM_HitTest);

// Shaping without the label cache: bidi, font choice and HarfBuzz.
void BM_ShapeLine(benchmark::State& state) {
  const auto& lines = moto::UiTestLanguageLines();
  const std::string& text = lines[static_cast<std::size_t>(state.range(0))].second;
  const moto::FontLibrary& fonts = moto::FontLibrary::Shared();
  for (auto _ : state) benchmark::DoNotOptimize(moto::ShapeText(fonts, text, moto::ShapeSettings{27.0f}));
  state.SetLabel(lines[static_cast<std::size_t>(state.range(0))].first);
}
BENCHMARK(BM_ShapeLine)->Arg(1)->Arg(4)->Arg(6);

void BM_ShapeRaceClock(benchmark::State& state) {
  const moto::FontLibrary& fonts = moto::FontLibrary::Shared();
  for (auto _ : state)
    benchmark::DoNotOptimize(moto::ShapeText(fonts, "01:23:45", moto::ShapeSettings{40.0f}));
}
BENCHMARK(BM_ShapeRaceClock);

}  // namespace

BENCHMARK_MAIN();
