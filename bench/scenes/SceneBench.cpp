// Laying out a level (terrain carving, path nodes, props) happens behind the
// loading screen; the budget for a whole level load is half a second.
#include <benchmark/benchmark.h>

#include "scenes/level/LevelLayout.h"

namespace moto {
namespace {

void BM_LayOutLevel1(benchmark::State& state) {
  const LevelLoadResult file = LoadLevelFile(std::string(MOTO_SOURCE_DIR) + "/assets/levels/lvl1.json");
  if (!file.level) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(LayOutLevel(*file.level));
}
BENCHMARK(BM_LayOutLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
