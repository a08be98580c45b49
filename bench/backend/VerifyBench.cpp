// What the server spends to check one submitted run: the CPU time of
// riding level 1's bot race again from its replay (GameRunJudge, as
// motocross-server runs it on its run thread), start-up of the ride's
// engine and the level's build included. The replay is recorded first by
// the game itself (build/motocross --headless --race 1 --bot --record).
//
// Run: build/bench_verify
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/verify/GameRunJudge.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace {

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string RecordLevel1(const moto::test::TempDir& dir) {
  const std::string command = std::string(MOTO_BINARY_DIR) +
                              "/motocross --headless --race 1 --bot --data-dir " + dir.File("data") +
                              " --record " + dir.File("run.mxr") + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  return moto::ReadFile(dir.File("run.mxr")).value_or("");
}

void BM_VerifyLevel1BotRace(benchmark::State& state) {
  moto::test::TempDir dir;
  const std::string replay = RecordLevel1(dir);
  if (replay.empty()) {
    state.SkipWithError("the game recorded no replay");
    return;
  }
  moto::Log::SetStderr(false);
  moto::backend::GameRunJudge judge;
  for (auto _ : state) {
    const double start = ThreadCpu();
    const moto::backend::RunJudgement j = judge.Judge(replay, "lvl1", 0.0);
    state.SetIterationTime(ThreadCpu() - start);
    if (j.outcome != moto::backend::RunJudgement::Outcome::Matches) state.SkipWithError(j.reason.c_str());
    state.counters["race_s"] = j.time;
  }
  moto::Log::SetStderr(true);
}
BENCHMARK(BM_VerifyLevel1BotRace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
