// Laying out a level (terrain carving, path nodes, props) and building its
// race scene happen behind the loading screen; the budget for a whole level
// load is 0.3 s. The generated levels grow with the career: level 20 is the
// longest lap on the widest terrain.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "scenes/level/LevelGenerator.h"
#include "scenes/level/LevelLayout.h"

namespace moto {
namespace {

// An authored level file laid out: level 1, and level 3 on the largest
// authored terrain (826 m square).
void BM_LayOutAuthored(benchmark::State& state) {
  const std::string file =
      std::string(MOTO_SOURCE_DIR) + "/assets/levels/lvl" + std::to_string(state.range(0)) + ".json";
  const LevelLoadResult loaded = LoadLevelFile(file);
  if (!loaded.level) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(LayOutLevel(*loaded.level));
}
BENCHMARK(BM_LayOutAuthored)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Generating the level's data and laying it out.
void BM_GenerateAndLayOut(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(LayOutLevel(GenerateLevel(level, LevelKind::Career)));
}
BENCHMARK(BM_GenerateAndLayOut)->Arg(6)->Arg(12)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

// The whole race scene "lvlN" headless: level, terrain, props, eleven bikes
// with 88 rider models, rivals, race screen.
void BM_LoadRaceScene(benchmark::State& state) {
  const std::string scene = "lvl" + std::to_string(state.range(0));
  Engine engine(EngineConfig{});
  RegisterGameScenes(engine.scenes());
  AudioSystem::Of(engine);
  UISystem::Install(engine);
  engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  for (auto _ : state) {
    engine.scenes().LoadScene(scene);
    engine.Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_LoadRaceScene)
    ->Arg(1)
    ->Arg(3)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
