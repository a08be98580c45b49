// Verified records: a bot race of level 1 recorded by the game, submitted
// to the service, which rides it again before its time goes on the board.
// A genuine run is accepted on SQLite and PostgreSQL; one whose time,
// inputs, level or catalogue were changed is refused with its own code and
// changes nothing; two servers on one database judge alike; over HTTP the
// route answers with those codes, and a full queue is a 503.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/core/WireFormat.h"
#include "backend/verify/GameRunJudge.h"
#include "platform/core/Files.h"
#include "replay/ReplayFile.h"
#include "support/GameBinary.h"
#include "tests/backend/CoreFixture.h"

namespace moto::test {
namespace {

using namespace backend;
using replay::Replay;

constexpr int Code(ErrorCode code) { return static_cast<int>(code); }

// The game's own recording of a bot race on level 1, made once per test
// program run.
const std::string& RecordedRun() {
  static const std::string bytes = [] {
    TempDir dir;
    const GameRun run = RunGameBinary("--headless --race 1 --bot --data-dir " + dir.File("data") +
                                      " --record " + dir.File("run.mxr"));
    EXPECT_EQ(run.status, 0) << run.output;
    return ReadFile(dir.File("run.mxr")).value_or("");
  }();
  return bytes;
}

Replay RecordedReplay() {
  std::optional<Replay> run = replay::Decode(RecordedRun());
  EXPECT_TRUE(run) << "the recorded replay does not read back";
  return run.value_or(Replay{});
}

std::shared_ptr<RunJudge> Judge() {
  static const auto judge = std::make_shared<GameRunJudge>();
  return judge;
}

class RunCheck : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    if (IsSkipped()) return;
    settings_.runJudge = Judge();
    // Rides under the sanitizers, on a loaded machine, take many times their
    // usual CPU: only the over-budget case asks for a tight budget.
    settings_.runCpuSeconds = 600.0;
    Rebuild();
  }
  Result<RunSubmitReply> Submit(const Caller& who, const std::string& bytes, int level = 1) {
    return core_->SubmitRun(who, RunSubmitRequest{level, bytes});
  }
  std::vector<LeaderboardEntry> Board(const Caller& who, const std::string& statistic = "level1") {
    auto r = core_->GetLeaderboard(who, {statistic, 0, 10});
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value().entries : std::vector<LeaderboardEntry>{};
  }
};

TEST_P(RunCheck, AGenuineRunGoesOnTheBoardVerifiedWithItsReplay) {
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  const Replay run = RecordedReplay();
  ASSERT_TRUE(run.info.finished) << "the bot did not finish level 1";
  const Caller rider = NewPlayer("rider1");
  const Result<RunSubmitReply> r = Submit(rider, RecordedRun());
  ASSERT_TRUE(r.ok()) << r.error().message << " " << WireFormat::Encode(r.error());
  EXPECT_EQ(r.value().statistic, "level1");
  EXPECT_FLOAT_EQ(r.value().time, run.info.raceTime);
  // The value the game's own finish submits for that time.
  EXPECT_EQ(r.value().value, -static_cast<std::int32_t>(run.info.raceTime * 100.0f));

  std::vector<LeaderboardEntry> board = Board(rider);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].value, r.value().value);
  EXPECT_TRUE(board[0].verified);
  const Result<RunReply> ghost = core_->GetRun(rider, {"level1", rider.playerId});
  ASSERT_TRUE(ghost.ok());
  EXPECT_EQ(ghost.value().replay, RecordedRun());

  // A faster time sent as a plain statistic still counts, unverified.
  ASSERT_TRUE(core_->UpdateStatistics(rider, {{{"level1", r.value().value + 100}}}).ok());
  board = Board(rider);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].value, r.value().value + 100);
  EXPECT_FALSE(board[0].verified);
  // Nobody else's run is kept.
  const Caller other = NewPlayer("rider2");
  EXPECT_EQ(core_->GetRun(other, {"level1", other.playerId}).error().code, Code(ErrorCode::RunNotFound));
}

struct TamperCase {
  const char* what;
  int level;                      // the level the submission claims
  std::string (*change)(Replay);  // the bytes sent
  ErrorCode code;
};

std::string Bytes(Replay r) { return replay::Encode(r); }

// The refusals do not depend on the store: SQLite alone rides them.
using RunTamper = RunCheck;

TEST_P(RunTamper, AChangedRunIsRefusedWithItsCodeAndChangesNothing) {
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  // clang-format off
  const TamperCase cases[] = {
      // The claimed time made half a minute faster: the ride, still short of the line, stops there.
      {"time edited", 1, [](Replay r) { r.info.raceTime -= 30.0f; return Bytes(r); }, ErrorCode::RunDiffers},
      // Throttle let go for the last third: the bot no longer reaches the line in that time.
      {"inputs edited", 1, [](Replay r) {
         for (std::size_t i = r.steps.size() * 2 / 3; i < r.steps.size(); ++i) r.steps[i].vertical = 0;
         return Bytes(r); }, ErrorCode::RunDiffers},
      // Level 1's run sent for level 2's board.
      {"another level claimed", 2, [](Replay r) { return Bytes(r); }, ErrorCode::RunUnknownLevel},
      // Renamed to level 2: its fingerprint is level 1's, not level 2's.
      {"another level's fingerprint", 2, [](Replay r) { r.info.level = "lvl2"; return Bytes(r); },
       ErrorCode::RunUnknownLevel},
      {"another catalogue", 1, [](Replay r) { r.info.catalogueHash ^= 1; return Bytes(r); },
       ErrorCode::RunUnknownLevel},
      {"another simulation", 1, [](Replay r) { r.info.simVersion ^= 1; return Bytes(r); },
       ErrorCode::RunOtherSimulation},
      {"not finished", 1, [](Replay r) { r.info.finished = false; return Bytes(r); }, ErrorCode::RunMalformed},
      {"damaged", 1, [](Replay r) { std::string b = Bytes(r); b[b.size() / 2] ^= 0x40; return b; },
       ErrorCode::RunMalformed},
      {"not a replay", 1, [](Replay) { return std::string("MXRP not really"); }, ErrorCode::RunMalformed},
  };
  // clang-format on
  const Caller rider = NewPlayer("rider1");
  for (const TamperCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<RunSubmitReply> r = Submit(rider, c.change(RecordedReplay()), c.level);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, Code(c.code)) << WireFormat::Encode(r.error());
    EXPECT_EQ(r.error().message, MessageFor(c.code));
    EXPECT_FALSE(r.error().details.at("Replay").empty());
  }
  EXPECT_TRUE(Board(rider, "level1").empty());
  EXPECT_TRUE(Board(rider, "level2").empty());
  EXPECT_FALSE(core_->GetRun(rider, {"level1", rider.playerId}).ok());

  // The genuine run, given less CPU time than its ride takes.
  settings_.runCpuSeconds = 0.01;
  Rebuild();
  const Result<RunSubmitReply> r = Submit(rider, RecordedRun());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, Code(ErrorCode::RunOverBudget));
  EXPECT_TRUE(Board(rider).empty());
}

TEST_P(RunCheck, SubmissionsOutsideTheRulesAreRefusedBeforeAnyRide) {
  const Caller rider = NewPlayer("rider1");
  EXPECT_EQ(Submit(rider, "a replay", 0).error().details.count("Level"), 1u);
  EXPECT_EQ(Submit(rider, "a replay", 21).error().details.count("Level"), 1u);
  EXPECT_EQ(Submit(rider, "").error().details.count("Replay"), 1u);
  EXPECT_EQ(
      Submit(rider, std::string(settings_.limits.replayMaxBytes + 1, 'x')).error().details.count("Replay"),
      1u);
  settings_.runJudge = nullptr;
  Rebuild();
  EXPECT_EQ(Submit(rider, "a replay").error().code, Code(ErrorCode::ServiceUnavailable));
}

INSTANTIATE_TEST_SUITE_P(Stores, RunCheck, ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);
INSTANTIATE_TEST_SUITE_P(Stores, RunTamper, ::testing::Values(DatabaseKind::Sqlite), DatabaseName);

// A client of one motocross-server: {status, JSON body}.
class RunClient {
 public:
  explicit RunClient(int port, std::string ticket = "")
      : http_("127.0.0.1", port), ticket_(std::move(ticket)) {
    http_.set_read_timeout(60);
  }
  std::pair<int, nlohmann::json> Post(const std::string& path, const std::string& body) {
    httplib::Headers headers;
    if (!ticket_.empty()) headers.emplace("Authorization", "Bearer " + ticket_);
    auto r = http_.Post(path, headers, body, "application/json");
    return {r ? r->status : 0, r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json()};
  }
  std::pair<int, nlohmann::json> Post(const std::string& path, const nlohmann::json& body) {
    return Post(path, body.dump());
  }
  // Registers and keeps the ticket; the player identifier.
  std::string Register(const std::string& name) {
    const auto r = Post("/v1/register", {{"username", name}, {"password", "secret1"}});
    EXPECT_EQ(r.first, 200) << r.second.dump();
    if (r.first != 200) return "";
    ticket_ = r.second["ticket"];
    return r.second["playerId"];
  }
  std::pair<int, nlohmann::json> Submit(const std::string& replay) {
    return Post("/v1/runs/submit", WireFormat::Encode(RunSubmitRequest{1, replay}));
  }
  nlohmann::json Board() {
    return Post("/v1/leaderboard", {{"statistic", "level1"}, {"start", 0}, {"max", 10}}).second;
  }
  const std::string& ticket() const { return ticket_; }

 private:
  httplib::Client http_;
  std::string ticket_;
};

// Cheap password hashing, and CPU time enough for a ride under the sanitizers.
const std::vector<std::string> kCheapHashes = {"--hash-memory",     "1",  "--hash-passes", "1",
                                               "--run-cpu-seconds", "600"};

// Two motocross-server processes on one PostgreSQL database, each riding
// with its own copy of the game: the same runs get the same verdicts, and
// both boards show both verified entries.
TEST(RunCheckTwoServers, GiveTheSameVerdictsOnOnePostgres) {
  if (!PostgresUrl()) GTEST_SKIP() << PostgresSkipReason();
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  std::vector<std::string> args = kCheapHashes;
  args.insert(args.end(), {"--title", UniqueTitle("runs")});
  ServerProcess a(PostgresUrl(), args), b(PostgresUrl(), args);
  ASSERT_TRUE(a.running() && b.running());
  RunClient toA(a.port()), toB(b.port());
  toA.Register("rider1");
  toB.Register("rider2");
  // A ten-second claim: each ride stops soon after its claimed time.
  Replay edited = RecordedReplay();
  edited.info.raceTime = 10.0f;
  for (const std::string& run : {RecordedRun(), replay::Encode(edited)}) {
    auto ridingOnB = std::async(std::launch::async, [&] { return toB.Submit(run); });
    const auto fromA = toA.Submit(run), fromB = ridingOnB.get();
    EXPECT_EQ(fromA.first, fromB.first);
    EXPECT_EQ(fromA.second, fromB.second);
  }
  for (RunClient* c : {&toA, &toB}) {
    const nlohmann::json board = c->Board();
    ASSERT_EQ(board["entries"].size(), 2u) << board.dump();
    for (const nlohmann::json& e : board["entries"]) EXPECT_TRUE(e.value("verified", false));
  }
}

// motocross-server itself: the route takes base64 in JSON and answers with
// the codes above; a board row says "verified"; a full queue is a 503.
TEST(RunCheckHttp, TheServerChecksRunsOnABoundedQueue) {
  TempDir dir;
  std::vector<std::string> args = kCheapHashes;
  args.insert(args.end(), {"--run-queue", "1"});
  ServerProcess server("sqlite:" + dir.File("server.db"), args);
  ASSERT_TRUE(server.running());
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  RunClient client(server.port());
  const std::string playerId = client.Register("rider1");
  const auto accepted = client.Submit(RecordedRun());
  EXPECT_EQ(accepted.first, 200) << accepted.second.dump();
  EXPECT_EQ(client.Post("/v1/runs/submit", {{"level", 1}, {"replay", "not base64!"}}).first, 400);

  // Runs claiming a ten-second lap: each ride stops soon after, refused. One
  // riding and one waiting fill a queue of one: the third is turned away at once.
  Replay edited = RecordedReplay();
  edited.info.raceTime = 10.0f;
  std::vector<std::future<std::pair<int, nlohmann::json>>> rides;
  for (int i = 0; i < 3; ++i)
    rides.push_back(std::async(std::launch::async, [&, i] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50 * i));
      return RunClient(server.port(), client.ticket()).Submit(replay::Encode(edited));
    }));
  int refused = 0, busy = 0;
  for (auto& f : rides) {
    const auto [status, answer] = f.get();
    if (status == 422 && answer.value("code", 0) == Code(ErrorCode::RunDiffers)) ++refused;
    if (status == 503 && answer.value("message", std::string()).find("runs are waiting") != std::string::npos)
      ++busy;
  }
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(busy, 1);

  const nlohmann::json board = client.Board();
  ASSERT_EQ(board["entries"].size(), 1u);
  EXPECT_TRUE(board["entries"][0].value("verified", false));
  const auto ghost = client.Post("/v1/runs/get", {{"statistic", "level1"}, {"playerId", playerId}});
  ASSERT_EQ(ghost.first, 200);
  auto run = WireFormat::ParseReply<RunReply>(ghost.second.dump());
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.value().replay, RecordedRun());
}

}  // namespace
}  // namespace moto::test
