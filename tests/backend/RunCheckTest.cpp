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

#include "backend/core/PostgresStorage.h"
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

// Two services on one PostgreSQL database, each with its own connections:
// the same runs get the same verdicts, and both see the verified entries.
TEST(RunCheckTwoServers, GiveTheSameVerdictsOnOnePostgres) {
  if (!PostgresUrl()) GTEST_SKIP() << PostgresSkipReason();
  ServiceSettings settings;
  settings.titleId = UniqueTitle("runs");
  settings.hashing = {1, 8 * 1024};
  settings.runJudge = Judge();
  ServiceCore a(std::make_shared<PostgresStorage>(PostgresUrl(), 2), settings);
  ServiceCore b(std::make_shared<PostgresStorage>(PostgresUrl(), 2), settings);
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  Replay edited = RecordedReplay();
  edited.info.raceTime -= 30.0f;
  const std::string runs[] = {RecordedRun(), replay::Encode(edited)};
  std::vector<Caller> riders;
  for (ServiceCore* core : {&a, &b}) {
    auto reg = core->Register({"", "rider" + std::to_string(riders.size() + 1), "secret1", false});
    ASSERT_TRUE(reg.ok());
    riders.push_back(core->Authenticate(reg.value().ticket).value());
  }
  for (const std::string& run : runs) {
    const Result<RunSubmitReply> fromA = a.SubmitRun(riders[0], {1, run});
    const Result<RunSubmitReply> fromB = b.SubmitRun(riders[1], {1, run});
    EXPECT_EQ(fromA.ok(), fromB.ok());
    EXPECT_EQ(fromA.error().code, fromB.error().code);
    if (fromA.ok() && fromB.ok()) {
      EXPECT_EQ(fromA.value().value, fromB.value().value);
    }
  }
  for (ServiceCore* core : {&a, &b}) {
    const auto board = core->GetLeaderboard(riders[0], {"level1", 0, 10});
    ASSERT_TRUE(board.ok());
    ASSERT_EQ(board.value().entries.size(), 2u);
    for (const LeaderboardEntry& e : board.value().entries) EXPECT_TRUE(e.verified);
  }
}

// motocross-server itself: the route takes base64 in JSON and answers with
// the codes above; a board row says "verified"; a full queue is a 503.
TEST(RunCheckHttp, TheServerChecksRunsOnABoundedQueue) {
  TempDir dir;
  ServerProcess server("sqlite:" + dir.File("server.db"),
                       {"--run-queue", "1", "--hash-memory", "1", "--hash-passes", "1"});
  ASSERT_TRUE(server.running());
  ASSERT_FALSE(RecordedRun().empty()) << "no replay recorded";
  httplib::Client http("127.0.0.1", server.port());
  http.set_read_timeout(60);
  auto post = [&](const std::string& path, const nlohmann::json& body, const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto r = http.Post(path, headers, body.dump(), "application/json");
    return std::make_pair(r ? r->status : 0,
                          r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json());
  };
  const auto reg = post("/v1/register", {{"username", "rider1"}, {"password", "secret1"}}, "");
  ASSERT_EQ(reg.first, 200);
  const std::string ticket = reg.second["ticket"];
  const auto accepted =
      post("/v1/runs/submit", nlohmann::json::parse(WireFormat::Encode(RunSubmitRequest{1, RecordedRun()})),
           ticket);
  EXPECT_EQ(accepted.first, 200) << accepted.second.dump();
  EXPECT_EQ(post("/v1/runs/submit", {{"level", 1}, {"replay", "not base64!"}}, ticket).first, 400);

  // Runs claiming a ten-second lap: each ride stops soon after, refused. One
  // riding and one waiting fill a queue of one: the third is turned away at once.
  Replay edited = RecordedReplay();
  edited.info.raceTime = 10.0f;
  const std::string body = WireFormat::Encode(RunSubmitRequest{1, replay::Encode(edited)});
  std::vector<std::future<std::pair<int, std::string>>> rides;
  for (int i = 0; i < 3; ++i)
    rides.push_back(std::async(std::launch::async, [&, i] {
      httplib::Client c("127.0.0.1", server.port());
      c.set_read_timeout(60);
      std::this_thread::sleep_for(std::chrono::milliseconds(50 * i));
      auto r = c.Post("/v1/runs/submit", {{"Authorization", "Bearer " + ticket}}, body, "application/json");
      return r ? std::make_pair(r->status, r->body) : std::make_pair(0, std::string());
    }));
  int refused = 0, busy = 0;
  for (auto& f : rides) {
    const auto [status, text] = f.get();
    const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (status == 422 && answer.value("code", 0) == Code(ErrorCode::RunDiffers)) ++refused;
    if (status == 503 && answer.value("message", std::string()).find("runs are waiting") != std::string::npos)
      ++busy;
  }
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(busy, 1);

  const auto board = post("/v1/leaderboard", {{"statistic", "level1"}, {"start", 0}, {"max", 10}}, ticket);
  ASSERT_EQ(board.first, 200);
  ASSERT_EQ(board.second["entries"].size(), 1u);
  EXPECT_TRUE(board.second["entries"][0].value("verified", false));
  const auto ghost =
      post("/v1/runs/get", {{"statistic", "level1"}, {"playerId", reg.second["playerId"]}}, ticket);
  ASSERT_EQ(ghost.first, 200);
  auto run = WireFormat::ParseReply<RunReply>(ghost.second.dump());
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.value().replay, RecordedRun());
}

}  // namespace
}  // namespace moto::test
