// One physics step (with its rendered frame) of four bikes racing on lvl1:
// the bikes' steps, their path trackers and drivers, the wheel colliders and
// Bullet. A warm-up of ten seconds puts the field on the move first.
#include <benchmark/benchmark.h>

#include "support/LevelCourse.h"

namespace moto::test {
namespace {

void BM_FourBikeStep(benchmark::State& state) {
  LevelCourse level("lvl1.json");
  if (!level.error.empty()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  for (int slot = 0; slot < 4; ++slot) {
    MBike& bike = level.AddBike("Bike" + std::to_string(slot), slot != 0, slot);
    level.course.AddDriver(bike, 1.0f - 0.1f * float(slot));
  }
  level.course.RunToStart();
  level.course.Frames(500);
  // The path wraps at the finish, so the drivers ride on lap after lap.
  for (auto _ : state) level.course.engine.Frame(BikeCourse::kFrame);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourBikeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moto::test

BENCHMARK_MAIN();
