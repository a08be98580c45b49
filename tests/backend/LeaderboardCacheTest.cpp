// Leaderboard pages kept between reads: every write, by this service,
// another one on the same store or an operator, shows on the next read, and
// a read after an acknowledged write over HTTP (writes run on the server's
// write pool, reads on its connections) never gets an older page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/core/WireFormat.h"
#include "tests/backend/CoreFixture.h"

namespace moto::test {
namespace {

using namespace backend;
using nlohmann::json;

using PagesTest = CoreFixture;

struct WriteCase {
  const char* what;
  // Changes the board "level1" through this service (`mine`) or another
  // one on the same store, as a second server or an operator's command.
  std::function<Result<Empty>(ServiceCore& mine, ServiceCore& other, const Caller& first,
                              const Caller& second)>
      write;
  std::int32_t topValue;
  std::string topName;
};

Result<Empty> Named(const Result<DisplayNameReply>& r) {
  if (!r.ok()) return r.error();
  return Empty{};
}

TEST_P(PagesTest, EveryWriteShowsOnTheNextRead) {
  const Caller first = NewPlayer("first1"), second = NewPlayer("second1");
  ASSERT_TRUE(core_->UpdateDisplayName(first, {"First"}).ok());
  ASSERT_TRUE(core_->UpdateDisplayName(second, {"Second"}).ok());
  ASSERT_TRUE(core_->UpdateStatistics(first, {{{"level1", -500}}}).ok());
  ASSERT_TRUE(core_->UpdateStatistics(second, {{{"level1", -600}}}).ok());
  ServiceCore other(OpenStorage(address_), settings_);
  using C = const Caller&;
  const std::vector<WriteCase> cases = {
      {"a better time",
       [](auto& m, auto&, C, C s) {
         return m.UpdateStatistics(s, {{{"level1", -400}}});
       },
       -400, "Second"},
      {"a worse time changes nothing",
       [](auto& m, auto&, C, C s) {
         return m.UpdateStatistics(s, {{{"level1", -900}}});
       },
       -400, "Second"},
      {"a new name", [](auto& m, auto&, C, C s) { return Named(m.UpdateDisplayName(s, {"Renamed"})); }, -400,
       "Renamed"},
      {"an operator's lower value",
       [](auto& m, auto&, C, C s) { return m.SetStatistic(s.playerId, "level1", -700); }, -500, "First"},
      {"a better time through another service",
       [](auto&, auto& o, C f, C) {
         return o.UpdateStatistics(f, {{{"level1", -300}}});
       },
       -300, "First"},
      {"a new name through another service",
       [](auto&, auto& o, C f, C) { return Named(o.UpdateDisplayName(f, {"Elsewhere"})); }, -300,
       "Elsewhere"},
      {"an operator's value through another service",
       [](auto&, auto& o, C, C s) { return o.SetStatistic(s.playerId, "level1", -100); }, -100, "Renamed"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = core_->GetLeaderboardPage(first, {"level1", 0, 10});  // kept, if anything is
    ASSERT_TRUE(before.ok());
    ASSERT_TRUE(c.write(*core_, other, first, second).ok());
    const auto after = core_->GetLeaderboardPage(first, {"level1", 0, 10});
    ASSERT_TRUE(after.ok());
    ASSERT_EQ(after.value()->reply.entries.size(), 2u);
    EXPECT_EQ(after.value()->reply.entries[0].value, c.topValue);
    EXPECT_EQ(after.value()->reply.entries[0].displayName, c.topName);
    EXPECT_EQ(after.value()->json, WireFormat::Encode(after.value()->reply));
    EXPECT_EQ(core_->GetLeaderboard(first, {"level1", 0, 10}).value().entries, after.value()->reply.entries);
  }
  // Nothing written: SQLite's page is the one kept, not read again.
  const auto again = core_->GetLeaderboardPage(first, {"level1", 0, 10});
  if (GetParam() == DatabaseKind::Sqlite) {
    EXPECT_EQ(again.value(), core_->GetLeaderboardPage(first, {"level1", 0, 10}).value());
  }
  // Other pages of the same board are pages of their own.
  EXPECT_EQ(core_->GetLeaderboardPage(first, {"level1", 1, 10}).value()->reply.entries.size(), 1u);
  EXPECT_EQ(core_->GetLeaderboardPage(first, {"level2", 0, 10}).value()->reply.entries.size(), 0u);
}

// A commit drops only the pages of the boards it changes: the page of an
// unchanged board is the one kept, not read again.
TEST_P(PagesTest, AWriteDropsOnlyThePagesOfItsOwnBoard) {
  if (GetParam() != DatabaseKind::Sqlite) GTEST_SKIP() << "PostgreSQL keeps no pages";
  const Caller first = NewPlayer("first1"), second = NewPlayer("second1");
  ASSERT_TRUE(core_->UpdateStatistics(first, {{{"level1", -500}, {"level2", -500}}}).ok());
  ASSERT_TRUE(core_->UpdateStatistics(second, {{{"level1", -600}}}).ok());
  ServiceCore other(OpenStorage(address_), settings_);
  struct Case {
    const char* what;
    std::function<bool()> write;
    bool levelOneChanges, levelTwoChanges;
  };
  const std::vector<Case> cases = {
      {"a sign-in",
       [&] {
         return core_->Login({"", "second1", "secret1"}).ok();
       },
       false, false},
      {"a best time on level 1",
       [&] {
         return core_->UpdateStatistics(second, {{{"level1", -400}}}).ok();
       },
       true, false},
      {"a time no better than the best",
       [&] {
         return core_->UpdateStatistics(second, {{{"level1", -900}}}).ok();
       },
       false, false},
      {"a new name of a player on level 1 alone",
       [&] { return core_->UpdateDisplayName(second, {"Second"}).ok(); }, true, false},
      {"a new name of a player on both", [&] { return core_->UpdateDisplayName(first, {"First"}).ok(); },
       true, true},
      {"an operator's value on level 2, through another service",
       [&] { return other.SetStatistic(first.playerId, "level2", -800).ok(); }, false, true},
  };
  auto page = [&](const char* level) { return core_->GetLeaderboardPage(first, {level, 0, 10}).value(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto one = page("level1"), two = page("level2");
    ASSERT_TRUE(c.write());
    EXPECT_EQ(page("level1") != one, c.levelOneChanges);
    EXPECT_EQ(page("level2") != two, c.levelTwoChanges);
  }
  EXPECT_EQ(page("level2")->reply.entries.at(0).value, -800);
  EXPECT_EQ(page("level1")->reply.entries.at(0).displayName, "Second");
}

INSTANTIATE_TEST_SUITE_P(Stores, PagesTest, ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);

// Writers raise the board's best time through the server while readers keep
// its top page busy: after each acknowledged write, the writer's own read
// shows that value or a better one.
TEST(PagesOverHttp, AReadAfterAnAcknowledgedWriteSeesIt) {
  TempDir dir;
  ServerProcess server("sqlite:" + dir.File("pages.db"),
                       {"--title", "pages", "--requests-per-minute", "100000"});
  ASSERT_TRUE(server.running());
  auto post = [&](httplib::Client& http, const std::string& path, const json& body,
                  const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto r = http.Post(path, headers, body.dump(), "application/json");
    return r && r->status == 200 ? json::parse(r->body) : json();
  };
  constexpr int kWriters = 4, kWrites = 40;
  std::vector<std::string> tickets;
  {
    httplib::Client http("127.0.0.1", server.port());
    for (int i = 0; i < kWriters + 1; ++i) {
      const json r = post(
          http, "/v1/register",
          {{"username", "rider" + std::to_string(i)}, {"password", "secret1"}, {"requireEmail", false}}, "");
      ASSERT_TRUE(r.contains("ticket"));
      tickets.push_back(r["ticket"]);
    }
  }
  const json top = {{"statistic", "level1"}, {"start", 0}, {"max", 10}};
  std::atomic<int> next{-100000};
  std::atomic<bool> writing{true};
  std::atomic<int> stale{0}, reads{0};
  std::vector<std::thread> threads;
  for (int r = 0; r < 4; ++r)
    threads.emplace_back([&] {
      httplib::Client http("127.0.0.1", server.port());
      while (writing) {
        post(http, "/v1/leaderboard", top, tickets[kWriters]);
        ++reads;
      }
    });
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      httplib::Client http("127.0.0.1", server.port());
      for (int k = 0; k < kWrites; ++k) {
        const int value = next += 7;
        const json written = post(http, "/v1/statistics",
                                  {{"statistics", {{{"name", "level1"}, {"value", value}}}}}, tickets[w]);
        if (written.is_null()) {
          ADD_FAILURE() << "a write was refused";
          return;
        }
        const json page = post(http, "/v1/leaderboard", top, tickets[w]);
        if (page.is_null() || page["entries"].empty() || page["entries"][0]["value"].get<int>() < value)
          ++stale;
      }
    });
  for (std::thread& t : writers) t.join();
  writing = false;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(stale, 0);
  EXPECT_GT(reads, 0);
}

// The server keeps the page while nothing is committed; an operator's
// command is another process with a connection of its own, and its commit
// shows on the server's next read all the same.
TEST(PagesOverHttp, AnOperatorsCommandFromAnotherProcessShowsOnTheNextRead) {
  TempDir dir;
  const std::string database = "sqlite:" + dir.File("operator.db");
  ServerProcess server(database, {"--title", "pages", "--requests-per-minute", "100000"});
  ASSERT_TRUE(server.running());
  httplib::Client http("127.0.0.1", server.port());
  auto post = [&](const std::string& path, const json& body, const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto r = http.Post(path, headers, body.dump(), "application/json");
    return r && r->status == 200 ? json::parse(r->body) : json();
  };
  const json signedUp =
      post("/v1/register", {{"username", "rider1"}, {"password", "secret1"}, {"requireEmail", false}}, "");
  ASSERT_TRUE(signedUp.contains("ticket"));
  const std::string ticket = signedUp["ticket"];
  ASSERT_FALSE(
      post("/v1/statistics", {{"statistics", {{{"name", "level1"}, {"value", -900}}}}}, ticket).is_null());
  auto top = [&] {
    const json page = post("/v1/leaderboard", {{"statistic", "level1"}, {"start", 0}, {"max", 10}}, ticket);
    return page.is_null() || page["entries"].empty() ? 0 : page["entries"][0]["value"].get<int>();
  };
  for (int value : {-800, -1200, -700}) {  // better, worse (an operator may lower it), better
    SCOPED_TRACE(value);
    EXPECT_NE(top(), value);
    EXPECT_NE(top(), value) << "read twice: the second from the kept page";
    const ProcessOutput out = RunServerCommand({"--db", database, "--title", "pages", "--set-statistic",
                                                "level1", std::to_string(value), "--username", "rider1"});
    ASSERT_EQ(out.exitCode, 0) << out.out;
    EXPECT_EQ(top(), value);
  }
}

}  // namespace
}  // namespace moto::test
