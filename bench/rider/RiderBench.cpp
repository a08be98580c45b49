// Cost of the riders and the bike sound in a race frame: four bikes on the
// test course, each with its rider and sound, one rendered frame (one
// physics step) at a time; and one rider's model built from nothing.
#include <benchmark/benchmark.h>

#include "bike/SFX.h"
#include "rider/RiderBuilder.h"
#include "sounds/GameSounds.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

void RaceFrame(benchmark::State& state, bool riders) {
  BikeCourse course;
  for (int i = 0; i < 4; ++i) {
    MBike& b = course.AddBike("Bike" + std::to_string(i), i > 0, 2.0f * static_cast<float>(i));
    if (i > 0) course.AddDriver(b);
    if (riders) {
      BuildRider(course.engine, b.gameObject(), RiderLook::Default(i));
      b.gameObject().AddComponent<SFX>().Configure(GameSounds::Shared(), SFXTuning{});
    }
  }
  course.hub->Vertical = 0.9f;
  course.RunToStart();
  for (auto _ : state) course.Frames(1);
}

void BM_RaceFrameFourBikes(benchmark::State& s) { RaceFrame(s, false); }
void BM_RaceFrameFourBikesWithRiders(benchmark::State& s) { RaceFrame(s, true); }
BENCHMARK(BM_RaceFrameFourBikes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceFrameFourBikesWithRiders)->Unit(benchmark::kMicrosecond);

void BM_BuildRider(benchmark::State& state) {
  BikeCourse course(false);
  MBike& b = course.AddBike("Bike", false);
  for (auto _ : state) {
    BuiltRider r = BuildRider(course.engine, b.gameObject(), RiderLook::Default(0));
    benchmark::DoNotOptimize(r.root);
    state.PauseTiming();
    // The mount carries the sway body and the rider.
    course.engine.Destroy(r.root->transform().parent()->gameObject());
    course.Frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildRider)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moto::test
