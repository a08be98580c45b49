// Cost of the menu scene: building it (the track backdrop, every page and
// the loaders) as a return from a race does, and one headless frame of the
// main menu at rest and while its buttons slide (UI laid out and drawn into
// the overlay list, no GL).
#include <benchmark/benchmark.h>

#include "menu/UIManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UISystem.h"
#include "scenes/Scenes.h"

namespace {

struct Menu {
  Menu() {
    moto::Log::SetStderr(false);
    moto::SetAssetsDir(std::string(MOTO_SOURCE_DIR) + "/assets");
    moto::UISystem::Install(engine);
    moto::RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene("menu1");
    engine.Frame(1.0f / 60.0f);
  }
  moto::Engine engine;
};

void BM_MenuSceneLoad(benchmark::State& state) {
  Menu m;
  for (auto _ : state) {
    m.engine.scenes().LoadScene("leveller_son/menu1");
    m.engine.Frame(1.0f / 60.0f);
  }
  state.counters["objects"] = static_cast<double>(m.engine.objectCount());
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuFrameAtRest(benchmark::State& state) {
  Menu m;
  for (auto _ : state) m.engine.Frame(1.0f / 60.0f);
  state.counters["quads"] = static_cast<double>(m.engine.overlay().indices.size() / 6);
}
BENCHMARK(BM_MenuFrameAtRest)->Unit(benchmark::kMicrosecond);

// Into the settings and back, over and over: every frame moves something.
void BM_MenuFrameSliding(benchmark::State& state) {
  Menu m;
  moto::UIManager& ui = *m.engine.FindObjectOfType<moto::UIManager>();
  int frame = 0;
  for (auto _ : state) {
    if (frame % 120 == 0) ui.optionsButton();
    if (frame % 120 == 60) ui.returnToMenuButton();
    m.engine.Frame(1.0f / 60.0f);
    ++frame;
  }
}
BENCHMARK(BM_MenuFrameSliding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
