// Cost of the engine's own frame work: calling every behaviour of a race-sized
// scene, resuming waiting coroutines, and writing the preference store.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Engine.h"

namespace moto {
namespace {

struct Busy : Behaviour {
  float x = 0;
  void FixedUpdate() override { x += 1.0f; }
  void Update() override { x *= 0.5f; }
  void LateUpdate() override { x -= 0.25f; }
};

// A race scene holds a few hundred behaviours; a frame at time scale 1.2
// runs one fixed step.
void BM_FrameWithBehaviours(benchmark::State& state) {
  Engine engine;
  engine.time().timeScale = 1.2f;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& parent = engine.CreateObject("bike" + std::to_string(i));
    engine.CreateObject("child", &parent.transform()).AddComponent<Busy>();
  }
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(100)->Arg(400);

Coroutine Blink(int& ticks) {
  for (;;) {
    co_await WaitForSeconds{0.1f};
    ++ticks;
  }
}

void BM_FrameWithWaitingCoroutines(benchmark::State& state) {
  Engine engine;
  int ticks = 0;
  for (int i = 0; i < state.range(0); ++i) {
    Busy& b = engine.CreateObject("blinker").AddComponent<Busy>();
    b.StartCoroutine(Blink(ticks));
  }
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWithWaitingCoroutines)->Arg(50);

// A frame that changed a preference writes the whole store atomically and
// makes it durable (fsync): the cost a menu click pays.
void BM_PreferenceWrite(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / "moto-bench-prefs";
  std::filesystem::create_directories(dir);
  Prefs prefs(dir + "/prefs.json");
  for (int i = 0; i < 40; ++i) prefs.SetInt("key" + std::to_string(i), i);
  int n = 0;
  for (auto _ : state) {
    prefs.SetInt("race", ++n);
    prefs.Save();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceWrite);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
