// The whole headless race of a level as `motocross --headless --race N
// --bot` runs it (the player's bike on the computer driver, three computer
// riders), from the first frame to the end of the race: how many times
// faster than real time it runs, the CPU time of a frame, and that time by
// phase of the frame. The level's load is measured apart. Replays, verified
// records and the server's re-simulation run races this way. Times real
// time and microseconds per frame come from the thread's CPU time (the
// machine may be shared); the phases from the wall clock, as shares of it.
//
//   bench_race                               levels 1, 4 and 13
//   bench_race --benchmark_filter=Race/7     one level (any of 1 to 20)
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "app/RaceSession.h"
#include "platform/core/Engine.h"
#include "scenes/Scenes.h"

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the headless run's fixed frame
constexpr long kFrameLimit = 72000;     // 1,200 s of game: a race stuck for good stops

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each phase's wall time scaled so that the phases sum to the CPU time.
void Report(benchmark::State& state, const Engine::PhaseTimes& t, double cpuSeconds, double loadSeconds,
            const RaceSession& race) {
  const double frames = static_cast<double>(t.frames);
  const double wall = t.fixedSteps + t.update + t.coroutines + t.lateUpdate + t.render + t.rest;
  const double scale = wall > 0 ? cpuSeconds / wall : 0.0;
  const auto perFrame = [&](double seconds) { return frames > 0 ? seconds * scale * 1e6 / frames : 0.0; };
  state.counters["frames"] = frames;
  state.counters["x_realtime"] = cpuSeconds > 0 ? frames * kFrame / cpuSeconds : 0.0;
  state.counters["us_frame"] = perFrame(wall);
  state.counters["us_fixed"] = perFrame(t.fixedSteps);
  state.counters["us_update"] = perFrame(t.update);
  state.counters["us_late"] = perFrame(t.lateUpdate);
  state.counters["us_corout"] = perFrame(t.coroutines);
  state.counters["us_render"] = perFrame(t.render);
  state.counters["us_rest"] = perFrame(t.rest);
  state.counters["load_ms"] = loadSeconds * 1e3;
  state.counters["finished"] = race.ReportJson().find("\"finished\":true") != std::string::npos;
}

// The systems as the headless game adds them (app/GameRun.cpp), less the
// online back-end, which a race run never reaches.
void BM_Race(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Engine engine(EngineConfig{.dataDir = "", .seed = 1, .headless = true});
    engine.SetOverlayWanted(false);
    RegisterGameScenes(engine.scenes());
    RaceSession& race = AddHeadlessRace(engine, RaceRequest{level, false, true});
    const double loadStart = ThreadSeconds();
    if (!engine.scenes().LoadScene(race.SceneName())) {
      state.SkipWithError("no such level");
      return;
    }
    const double load = ThreadSeconds() - loadStart;
    engine.MeasurePhases(true);
    const double raceStart = ThreadSeconds();
    for (long frame = 0; frame < kFrameLimit && !race.done(); ++frame) engine.Frame(kFrame);
    const double cpu = ThreadSeconds() - raceStart;
    engine.MeasurePhases(false);
    Report(state, engine.phaseTimes(), cpu, load, race);
  }
}
BENCHMARK(BM_Race)->Name("Race")->Arg(1)->Arg(4)->Arg(13)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
