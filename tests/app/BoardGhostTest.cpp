// A leaderboard entry's run as a ghost: a bot run of level 1 goes on the
// embedded back-end's board verified (ridden by the server's own judge),
// then the career board's ghost fetches it back, checks it, traces it
// unseen without touching the player's progress, races against it and
// watches it. Runs that cannot be this level's are refused with one line.
#include <gtest/gtest.h>

#include <chrono>

#include "app/ReplayRuns.h"
#include "backend/verify/GameRunJudge.h"
#include "online/OnlineSettings.h"
#include "platform/core/Files.h"
#include "platform/credentials/ICredentialStore.h"
#include "platform/online/BackendSystem.h"
#include "platform/online/EmbeddedBackendClient.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/GhostRider.h"
#include "race/RunTap.h"
#include "race/WatchMode.h"
#include "replay/ReplaySystem.h"
#include "replay/SimulationVersion.h"
#include "scenes/menu/BoardGhost.h"
#include "support/GameBinary.h"
#include "support/HeadlessRace.h"

namespace moto {
namespace {

using replay::Replay;

// The game's own recording of a bot race on level 1, made once.
const std::string& RecordedRun() {
  static const std::string bytes = [] {
    test::TempDir dir;
    const test::GameRun run = test::RunGameBinary("--headless --race 1 --bot --data-dir " + dir.File("data") +
                                                  " --record " + dir.File("run.mxr"));
    EXPECT_EQ(run.status, 0) << run.output;
    return ReadFile(dir.File("run.mxr")).value_or("");
  }();
  return bytes;
}

backend::ServiceSettings JudgedService() {
  backend::ServiceSettings s;
  s.titleId = OnlineSettings{}.titleId;
  s.hashing = {1, 8 * 1024};
  s.runJudge = std::make_shared<backend::GameRunJudge>();
  s.runCpuSeconds = 600.0;  // loaded machines and sanitizers ride slowly
  return s;
}

class BoardGhostTest : public test::HeadlessRace {
 protected:
  BoardGhostTest() {
    auto client =
        std::make_unique<EmbeddedBackendClient>(dir.File("backend.db"), OnlineSettings{}, JudgedService());
    client_ = client.get();
    engine.AddSystem<BackendSystem>(0, std::move(client));
    replay::ReplaySystem::Of(engine).traceRun = TraceReplay;
    // The player's own progress, which tracing must neither use nor change.
    store = &engine.CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
    store->SetCredentialStore(std::make_shared<MemoryCredentialStore>());
    GameObject& board = engine.CreateObject("board");
    engine.DontDestroyOnLoad(board);
    ghost = &board.AddComponent<BoardGhost>();
    ghost->status = &engine.CreateObject("status", &board.transform()).AddComponent<Text>();
    engine.Frame(kFrame);
  }

  // Frames, handing over the back-end's replies, until `done`.
  template <class Done>
  void Until(Done done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      client_->WaitAndDeliver(std::chrono::milliseconds(5));
      engine.Frame(kFrame);
    }
  }
  template <class Reply, class Call>
  Reply Ask(Call call) {
    std::optional<Reply> reply;
    bool failed = false;
    call([&](const Reply& r) { reply = r; },
         [&](const online::ServiceError& e) {
           ADD_FAILURE() << e.message;
           failed = true;
         });
    Until([&] { return reply || failed; }, 6000);
    return reply.value_or(Reply{});
  }
  const std::string& Status() const { return ghost->status->text; }

  EmbeddedBackendClient* client_ = nullptr;
  playerPrefsDegerleri* store = nullptr;
  BoardGhost* ghost = nullptr;
};

TEST_F(BoardGhostTest, AVerifiedEntrysRunIsTracedRacedAndWatched) {
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  const Replay run = replay::Decode(RecordedRun()).value();
  BackendClient& client = *client_;
  Ask<online::RegisterReply>([&](auto ok, auto err) {
    client.Register({"", "fastone", "secret12", false}, ok, err);
  });
  const auto submitted = Ask<online::RunSubmitReply>([&](auto ok, auto err) {
    client.SubmitRun({1, RecordedRun()}, ok, err);
  });
  ASSERT_FLOAT_EQ(submitted.time, run.info.raceTime);
  const auto board = Ask<online::LeaderboardReply>([&](auto ok, auto err) {
    client.GetLeaderboard({"level1", 0, 10}, ok, err);
  });
  ASSERT_EQ(board.entries.size(), 1u);
  ASSERT_TRUE(board.entries[0].verified);

  const int coins = store->coin;
  ghost->Fetch(1, board.entries[0].playerId, "1 fastone");
  Until([&] { return ghost->ready() || Status().find("...") == std::string::npos; });
  ASSERT_TRUE(ghost->ready()) << Status();
  EXPECT_NE(Status().find("Ghost ready"), std::string::npos) << Status();
  // The ride was the run's, not the player's: a trace to the finish, and
  // the player's store is still the game's and unchanged.
  const replay::GhostTrack& trace = *ghost->ghost();
  EXPECT_EQ(trace.level, "lvl1");
  EXPECT_GE(trace.positions.size() * replay::GhostTrack::kEverySteps,
            run.steps.size() - replay::GhostTrack::kEverySteps);
  EXPECT_EQ(playerPrefsDegerleri::control.get(), store);
  EXPECT_EQ(store->coin, coins);
  EXPECT_EQ(store->levelBestTimes[0], 0.0f);

  // Raced: level 1 rides with that ghost, where the trace was at each step.
  ASSERT_TRUE(ghost->RaceGhost());
  Ride(600);
  const GhostRider* rider = engine.FindObjectOfType<GhostRider>();
  const RunTap* tap = engine.FindObjectOfType<RunTap>();
  ASSERT_TRUE(rider && rider->riding() && rider->model() && tap);
  Vec3 p;
  Quat q;
  ASSERT_TRUE(trace.PoseAt(static_cast<float>(tap->StepsRidden()), p, q));
  EXPECT_LT(glm::distance(rider->model()->transform().position(), p), 1e-3f);
  // Kept for a restart of that race; another level lets it go.
  EXPECT_TRUE(replay::ReplaySystem::Of(engine).boardGhost.has_value());

  // Watched: the run itself rides its level.
  ASSERT_TRUE(ghost->WatchGhost());
  engine.Frame(kFrame);
  const WatchMode* watch = engine.FindObjectOfType<WatchMode>();
  ASSERT_TRUE(watch);
  EXPECT_TRUE(watch->watching());
}

struct RefusalCase {
  const char* what;
  void (*change)(Replay&);
  const char* says;  // in the card's line
};

TEST_F(BoardGhostTest, ARunThatIsNotThisLevelsIsRefusedWithOneLine) {
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  // clang-format off
  const RefusalCase cases[] = {
    // Another build's race would not ride the same.
    {"other simulation", [](Replay& r) { r.info.simVersion ^= 1; }, "race differs"},
    // Offered on level 1's board, recorded elsewhere.
    {"other scene", [](Replay& r) { r.info.level = "lvl2"; }, "is of lvl2"},
    // Level 1 as another version of the game built it: found by the ride.
    {"other level build", [](Replay& r) { r.info.levelHash ^= 1; }, "another level"},
    // A claim the ride does not reach.
    {"time edited", [](Replay& r) { r.info.raceTime -= 1.0f; }, "claimed"},
    // Nothing to race against.
    {"not finished", [](Replay& r) { r.info.finished = false; }, "does not reach the finish"},
  };
  // clang-format on
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    Replay run = replay::Decode(RecordedRun()).value();
    c.change(run);
    ghost->Take(1, replay::Encode(run));
    Until([&] { return Status().find("...") == std::string::npos; });
    EXPECT_FALSE(ghost->ready());
    EXPECT_NE(Status().find(c.says), std::string::npos) << Status();
    EXPECT_FALSE(ghost->RaceGhost());
  }
  ghost->Take(1, "not a run at all");
  EXPECT_FALSE(ghost->ready());
  EXPECT_NE(Status().find("cannot be read"), std::string::npos) << Status();
}

}  // namespace
}  // namespace moto
