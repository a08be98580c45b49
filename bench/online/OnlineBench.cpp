// The online services' cost on the main thread: the per-frame step of a
// signed-in player (refresh clock, nothing due), the menu's texts of all
// twenty levels, and a level fetch through the embedded back-end from
// request to table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/online/BackendSystem.h"
#include "platform/online/EmbeddedBackendClient.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {
namespace {

// Benchmarks start from the same fixture: an engine with an embedded back-end in its own temporary
// directory, one registered player and one submitted level 1 score. Requests finish only as Drain
// delivers their replies, so set-up drains after each one, and the fetch benchmark drains inside
// its timed loop.
struct SignedInGame {
  std::string dir;
  std::unique_ptr<Engine> engine;
  SignInOtomatik* sign = nullptr;
  BackendClient* client = nullptr;

  SignedInGame() {
    // mkdtemp overwrites the X's in place, so this must be a writable array; each fixture then
    // gets its own database.
    char pattern[] = "/tmp/moto-bench-online-XXXXXX";
    dir = ::mkdtemp(pattern);
    EngineConfig config;
    config.dataDir = dir;
    engine = std::make_unique<Engine>(config);
    backend::ServiceSettings service;
    service.hashing = {1, 8 * 1024};
    auto& system = engine->AddSystem<BackendSystem>(
        0, std::make_unique<EmbeddedBackendClient>(dir + "/backend.db", OnlineSettings{}, service));
    client = &system.client();
    {
      auto batch = engine->DeferAwake();
      engine->CreateObject("playerPrefsDegerleri")
          .AddComponent<playerPrefsDegerleri>()
          .SetCredentialStore(std::make_shared<MemoryCredentialStore>());
      sign = &engine->CreateObject("PlayfabObject").AddComponent<SignInOtomatik>();
    }
    engine->Frame(1.0f / 60.0f);
    // The score upload below needs the signed-in account, so this reply has to be delivered first.
    sign->RegisterAccount("bench_rider", "secret12");
    Drain();
    client->UpdateStatistics(
        {{{"level1", -4520}}}, [](const online::NoReply&) {}, [](const online::ServiceError&) {});
    Drain();
  }
  ~SignedInGame() {
    // The engine owns the back-end client, so it goes before the directory holding the database;
    // sign and client dangle from here on.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  // Has no overall time limit: 50 ms bounds one wait, and the loop runs until nothing is pending.
  void Drain() {
    while (client->pending() > 0) client->WaitAndDeliver(std::chrono::milliseconds(50));
  }
};

void BM_SignedInFrameStep(benchmark::State& state) {
  SignedInGame game;
  game.sign->getleaderboardSayac.fill(1e30f);  // nothing falls due
  for (auto _ : state) game.sign->Update();
}
BENCHMARK(BM_SignedInFrameStep);

// Scores are stored negated in unsigned form: -4520 wraps to 4294962776, and the tenth row, -4529,
// to 4294962767. One iteration covers all twenty levels.
void BM_TextsOfAllLevels(benchmark::State& state) {
  SignedInGame game;
  for (auto& table : game.sign->LeaderboardLevel)
    for (int i = 0; i < 10; ++i) table.Add("Rider number " + std::to_string(i), std::uint32_t(-4520 - i));
  for (auto _ : state)
    for (int n = 1; n <= 20; ++n) game.sign->showLeaderBoardLevel(n);
}
BENCHMARK(BM_TextsOfAllLevels);

void BM_LevelFetchEmbedded(benchmark::State& state) {
  SignedInGame game;
  for (auto _ : state) {
    game.sign->refreshLeaderboardlevel(1);
    game.Drain();
  }
  // Tables are indexed from 0, so level 1 is entry 0.
  benchmark::DoNotOptimize(game.sign->LeaderboardLevel[0].size());
}
BENCHMARK(BM_LevelFetchEmbedded)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace moto
