// motocross-server end to end: real processes on SQLite and PostgreSQL,
// the API's shapes, two servers on one database, hostile requests, limits,
// the operator command and the command line.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "support/Databases.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

using nlohmann::json;

struct Answer {
  int status = 0;
  json body;
};

// A client of one server, as the game's HTTP client talks to it.
class Api {
 public:
  explicit Api(int port) : http_("127.0.0.1", port) { http_.set_read_timeout(10); }
  Answer Post(const std::string& path, const std::string& body, const std::string& ticket = "") {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto r = http_.Post(path, headers, body, "application/json");
    if (!r) return {};
    return {r->status, json::parse(r->body, nullptr, false)};
  }
  Answer Post(const std::string& path, const json& body, const std::string& ticket = "") {
    return Post(path, body.dump(), ticket);
  }
  int StatusFrom(const std::string& forwardedFor) {
    auto r = http_.Post("/v1/leaderboard", {{"X-Forwarded-For", forwardedFor}}, "{}", "application/json");
    return r ? r->status : 0;
  }
  // Registers and returns {ticket, playerId}.
  std::pair<std::string, std::string> NewPlayer(const std::string& name,
                                                const std::string& password = "secret1") {
    Answer a =
        Post("/v1/register", json{{"username", name}, {"password", password}, {"requireEmail", false}});
    EXPECT_EQ(a.status, 200) << a.body.dump();
    if (a.status != 200) return {};
    return {a.body["ticket"].get<std::string>(), a.body["playerId"].get<std::string>()};
  }
  json Board(const std::string& ticket, const std::string& statistic = "level1") {
    return Post("/v1/leaderboard", json{{"statistic", statistic}, {"start", 0}, {"max", 10}}, ticket).body;
  }
  json Data(const std::string& ticket) {
    return Post("/v1/user-data/get", json{{"playerId", ""}}, ticket).body;
  }

 private:
  httplib::Client http_;
};

class ServerTest : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    if (GetParam() == DatabaseKind::Postgres) {
      if (!PostgresUrl()) GTEST_SKIP() << PostgresSkipReason();
      database_ = PostgresUrl();
    } else {
      database_ = "sqlite:" + dir_.File("server.db");
    }
    title_ = UniqueTitle("http");
  }
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--title", title_});
    auto server = std::make_unique<ServerProcess>(database_, extra);
    EXPECT_TRUE(server->running()) << "motocross-server did not start";
    return server;
  }

  TempDir dir_;
  std::string database_;
  std::string title_;
};

TEST_P(ServerTest, AnswersTheWholeApi) {
  auto server = Start();
  Api api(server->port());
  Answer reg = api.Post(
      "/v1/register",
      json{{"title", title_}, {"username", "rider1"}, {"password", "secret1"}, {"requireEmail", false}});
  ASSERT_EQ(reg.status, 200);
  EXPECT_EQ(reg.body["username"], "rider1");
  Answer login =
      api.Post("/v1/login", json{{"title", title_}, {"username", "rider1"}, {"password", "secret1"}});
  ASSERT_EQ(login.status, 200);
  EXPECT_EQ(login.body["playerId"], reg.body["playerId"]);
  const std::string ticket = login.body["ticket"];

  EXPECT_EQ(api.Post("/v1/display-name", json{{"displayName", "Rider One"}}, ticket).body,
            (json{{"displayName", "Rider One"}}));
  EXPECT_EQ(
      api.Post("/v1/statistics", json{{"statistics", {{{"name", "level1"}, {"value", -4520}}}}}, ticket).body,
      json::object());
  EXPECT_EQ(api.Board(ticket), (json{{"entries",
                                      {{{"position", 0},
                                        {"playerId", reg.body["playerId"]},
                                        {"displayName", "Rider One"},
                                        {"value", -4520}}}}}));
  EXPECT_EQ(
      api.Post("/v1/user-data/update", json{{"data", {{"coin", "250"}, {"motor3", "1"}}}}, ticket).status,
      200);
  EXPECT_EQ(api.Post("/v1/user-data/update", json{{"data", {{"coin", "300"}}}}, ticket).status, 200);
  EXPECT_EQ(api.Data(ticket), (json{{"data", {{"coin", {{"value", "300"}}}, {"motor3", {{"value", "1"}}}}}}));
  // A title named by nobody is the server's; another is refused.
  EXPECT_EQ(api.Post("/v1/login", json{{"username", "rider1"}, {"password", "secret1"}}).status, 200);
  Answer other =
      api.Post("/v1/login", json{{"title", "other"}, {"username", "rider1"}, {"password", "secret1"}});
  EXPECT_EQ(other.status, 400);
  EXPECT_EQ(other.body["code"], 1000);
  EXPECT_TRUE(other.body["details"].contains("TitleId"));
}

TEST_P(ServerTest, SignInFailuresCarryCodesAndStatuses) {
  auto server = Start();
  Api api(server->port());
  api.NewPlayer("taken1");
  struct Row {
    const char* path;
    json body;
    int status, code;
  };
  const std::vector<Row> rows = {
      {"/v1/register", {{"username", "ab"}, {"password", "secret1"}}, 400, 1000},
      {"/v1/register", {{"username", "bad name"}, {"password", "secret1"}}, 400, 1007},
      {"/v1/register", {{"username", "rider2"}, {"password", "tab\tpassword"}}, 400, 1008},
      {"/v1/register", {{"username", "TAKEN1"}, {"password", "secret1"}}, 409, 1009},
      {"/v1/login", {{"username", "nobody1"}, {"password", "secret1"}}, 404, 1001},
      {"/v1/login", {{"username", "taken1"}, {"password", "wrong12"}}, 400, 1003},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.body.dump());
    Answer a = api.Post(r.path, r.body);
    EXPECT_EQ(a.status, r.status);
    EXPECT_EQ(a.body["code"], r.code);
    EXPECT_TRUE(a.body["message"].is_string());
    EXPECT_TRUE(a.body["details"].is_object());
  }
}

TEST_P(ServerTest, TwoServersShareOneDatabase) {
  auto first = Start();
  auto second = Start();
  Api a(first->port()), b(second->port());
  auto [ticketA, idA] = a.NewPlayer("rider1");
  Answer login = b.Post("/v1/login", json{{"username", "rider1"}, {"password", "secret1"}});
  ASSERT_EQ(login.status, 200);
  const std::string ticketB = login.body["ticket"];
  // A ticket from one server is good on the other: they keep nothing of their own.
  ASSERT_EQ(
      b.Post("/v1/statistics", json{{"statistics", {{{"name", "level2"}, {"value", -700}}}}}, ticketA).status,
      200);
  ASSERT_EQ(a.Post("/v1/user-data/update", json{{"data", {{"noads", "1"}}}}, ticketB).status, 200);
  EXPECT_EQ(a.Board(ticketB, "level2")["entries"][0]["value"], -700);
  EXPECT_EQ(b.Data(ticketA)["data"]["noads"]["value"], "1");
  // Concurrent best-time writes through both servers keep the best.
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i)
    writers.emplace_back([&, i] {
      Api& api = i % 2 ? a : b;
      for (int k = 0; k < 10; ++k)
        api.Post("/v1/statistics",
                 json{{"statistics", {{{"name", "level3"}, {"value", -1000 - i * 10 - k}}}}}, ticketA);
    });
  for (auto& w : writers) w.join();
  EXPECT_EQ(a.Board(ticketA, "level3")["entries"][0]["value"], -1000);
}

TEST_P(ServerTest, HostileRequestsAreRefusedAndChangeNothing) {
  auto server = Start({"--max-body", "4096"});
  Api api(server->port());
  auto [alice, aliceId] = api.NewPlayer("alice1");
  auto [bob, bobId] = api.NewPlayer("bobby1");
  ASSERT_EQ(api.Post("/v1/statistics", json{{"statistics", {{{"name", "level1"}, {"value", -5000}}}}}, alice)
                .status,
            200);
  ASSERT_EQ(api.Post("/v1/user-data/update", json{{"data", {{"coin", "100"}}}}, alice).status, 200);
  const json board = api.Board(alice), data = api.Data(alice);

  struct Row {
    const char* what;
    const char* path;
    std::string body;
    std::string ticket;
    int status, code;
  };
  const std::string deep = std::string(50, '[') + std::string(50, ']');
  const std::vector<Row> rows = {
      {"not JSON", "/v1/statistics", "{\"statistics\": [", alice, 400, 1000},
      {"not an object", "/v1/statistics", "[1,2,3]", alice, 400, 1000},
      {"deep nesting", "/v1/user-data/update", "{\"data\":" + deep + "}", alice, 400, 1000},
      {"huge body", "/v1/user-data/update", "{\"data\":{\"coin\":\"" + std::string(100000, '9') + "\"}}",
       alice, 413, 1000},
      {"value not a number", "/v1/statistics", R"({"statistics":[{"name":"level1","value":"-1"}]})", alice,
       400, 1000},
      {"value beyond 32 bits", "/v1/statistics", R"({"statistics":[{"name":"level1","value":4294967296}]})",
       alice, 400, 1000},
      {"writing for another player", "/v1/statistics",
       R"({"statistics":[{"name":"level1","value":-1}],"playerId":")" + aliceId + "\"}", bob, 400, 1000},
      {"SQL in a statistic name", "/v1/statistics",
       R"({"statistics":[{"name":"level1'; DELETE FROM statistics; --","value":-1}]})", alice, 400, 1000},
      {"SQL in a key", "/v1/user-data/update", R"({"data":{"coin' OR '1'='1":"0"}})", alice, 400, 1000},
      {"SQL in a player id", "/v1/user-data/get", R"({"playerId":"' OR '1'='1"})", alice, 400, 1000},
      {"SQL in a user name", "/v1/login", R"({"username":"' OR 1=1 --","password":"secret1"})", "", 400,
       1007},
      {"no ticket", "/v1/statistics", R"({"statistics":[{"name":"level1","value":-1}]})", "", 401, 1100},
      {"made-up ticket", "/v1/user-data/update", R"({"data":{"coin":"0"}})", std::string(64, 'f'), 401, 1100},
      {"unknown route", "/v1/admin", "{}", alice, 404, 1000},
      {"not UTF-8", "/v1/display-name", "{\"displayName\":\"ab\xff\"}", alice, 400, 1000},
      {"unknown field, cut mid-character if echoed", "/v1/display-name",
       "{\"displayName\":\"x\",\"" + std::string(30, 'a') +
           "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\":1}",
       alice, 400, 1000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Answer a = api.Post(r.path, r.body, r.ticket);
    EXPECT_EQ(a.status, r.status);
    ASSERT_TRUE(a.body.is_object()) << "no JSON error body";
    EXPECT_EQ(a.body["code"], r.code);
  }
  // Bob's ticket writes Bob's entry, never Alice's.
  ASSERT_EQ(
      api.Post("/v1/statistics", json{{"statistics", {{{"name", "level1"}, {"value", -1}}}}}, bob).status,
      200);
  ASSERT_EQ(api.Post("/v1/user-data/update", json{{"data", {{"coin", "999999"}}}}, bob).status, 200);
  EXPECT_EQ(api.Data(alice), data);
  const json after = api.Board(alice);
  ASSERT_EQ(after["entries"].size(), 2u);
  EXPECT_EQ(after["entries"][0]["playerId"], bobId);
  EXPECT_EQ(after["entries"][1], (json{{"position", 1}, {"playerId", aliceId}, {"value", -5000}}));
  EXPECT_EQ(board["entries"][0]["value"], -5000);
  EXPECT_EQ(api.Post("/v1/login", json{{"username", "alice1"}, {"password", "secret1"}}).status, 200);
}

TEST_P(ServerTest, TooManyRequestsOrFailedLoginsAre429) {
  auto server = Start({"--failed-logins", "3", "--requests-per-minute", "30"});
  Api api(server->port());
  api.NewPlayer("rider1");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(api.Post("/v1/login", json{{"username", "rider1"}, {"password", "wrong12"}}).body["code"],
              1003);
  // Now even the right password waits: the account's failures are spent.
  Answer locked = api.Post("/v1/login", json{{"username", "rider1"}, {"password", "secret1"}});
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.body["code"], 1101);
  int limited = 0;
  for (int i = 0; i < 40; ++i)
    if (api.Post("/v1/leaderboard", json{{"statistic", "level1"}}, std::string(64, 'a')).status == 429)
      ++limited;
  EXPECT_GT(limited, 0);
}

// Guessing the shared account's password from many addresses slows the
// guessers only: an address that never failed signs in at once.
TEST_P(ServerTest, FailedLoginsFromElsewhereNeverLockTheOwnerOut) {
  auto server = Start({"--failed-logins", "3", "--client-address-header", "X-Forwarded-For"});
  Api api(server->port());
  api.NewPlayer("guest1");
  httplib::Client http("127.0.0.1", server->port());
  auto login = [&](const std::string& from, const std::string& password) {
    return http.Post("/v1/login", {{"X-Forwarded-For", from}},
                     json{{"username", "guest1"}, {"password", password}}.dump(), "application/json");
  };
  for (int i = 0; i < 10; ++i) {
    auto r = login("10.0.0." + std::to_string(i), "wrong12");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
  }
  auto owner = login("192.168.7.7", "secret1");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->status, 200) << owner->body;
  auto guesser = login("10.0.0.1", "secret1");
  ASSERT_TRUE(guesser);
  EXPECT_EQ(guesser->status, 429);
  EXPECT_EQ(json::parse(guesser->body)["code"], 1101);
  EXPECT_GT(std::stoi(guesser->get_header_value("Retry-After")), 0);
}

// Behind a balancer one guesser's tries land on every server: on one
// PostgreSQL database the failures made through one server hold it back on
// the other, and the owner still signs in through either.
TEST(TwoServersOnPostgres, FailedLoginsCountOnEveryServerOfTheDatabase) {
  if (!PostgresUrl()) GTEST_SKIP() << PostgresSkipReason();
  const std::vector<std::string> options = {"--title", UniqueTitle("shared"),     "--failed-logins",
                                            "3",       "--client-address-header", "X-Forwarded-For"};
  ServerProcess first(PostgresUrl(), options), second(PostgresUrl(), options);
  ASSERT_TRUE(first.running() && second.running());
  Api(first.port()).NewPlayer("guest1");
  httplib::Client a("127.0.0.1", first.port()), b("127.0.0.1", second.port());
  auto login = [](httplib::Client& via, const std::string& from, const std::string& password) {
    auto r = via.Post("/v1/login", {{"X-Forwarded-For", from}},
                      json{{"username", "guest1"}, {"password", password}}.dump(), "application/json");
    return r ? r->status : 0;
  };
  EXPECT_EQ(login(a, "10.0.0.1", "wrong12"), 400);
  EXPECT_EQ(login(b, "10.0.0.1", "wrong12"), 400);
  EXPECT_EQ(login(a, "10.0.0.1", "wrong12"), 400);
  EXPECT_EQ(login(b, "10.0.0.1", "secret1"), 429) << "the other server saw the three failures";
  EXPECT_EQ(login(a, "10.0.0.1", "secret1"), 429);
  EXPECT_EQ(login(b, "192.168.7.7", "secret1"), 200) << "an address that never failed";
}

// Every 429 below is the rate limit; the rest are 401 (no ticket).
TEST_P(ServerTest, BehindABalancerTheLimitsKeyOnTheAddressItAppends) {
  auto direct = Start({"--requests-per-minute", "5"});
  auto balanced = Start({"--requests-per-minute", "5", "--client-address-header", "X-Forwarded-For"});
  Api a(direct->port()), b(balanced->port());
  int directLimited = 0, firstLimited = 0;
  for (int i = 0; i < 10; ++i) {
    // Directly, a forged header changes nothing: one connection, one bucket.
    if (a.StatusFrom("10.0.0." + std::to_string(i)) == 429) ++directLimited;
    if (b.StatusFrom("1.2.3.4, 10.0.0.1") == 429) ++firstLimited;
  }
  EXPECT_GE(directLimited, 4);
  EXPECT_GE(firstLimited, 4);
  // Another player behind the same balancer still has their own allowance,
  // whatever the client put before the balancer's entry.
  EXPECT_EQ(b.StatusFrom("1.2.3.4, 10.0.0.2"), 401);
}

TEST_P(ServerTest, OperatorSetsTheAdvertisingSwitch) {
  auto server = Start();
  Api api(server->port());
  auto [ticket, id] = api.NewPlayer("operator1");
  for (int value : {1, 0}) {
    ProcessOutput out = RunServerCommand({"--db", database_, "--title", title_, "--set-statistic", "BestTime",
                                          std::to_string(value), value ? "--player" : "--username",
                                          value ? id : "operator1"});
    EXPECT_EQ(out.exitCode, 0) << out.out;
    json entries =
        api.Post("/v1/leaderboard", json{{"statistic", "BestTime"}, {"start", 0}, {"max", 1}}, ticket)
            .body["entries"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["value"], value);
  }
  ProcessOutput unknown = RunServerCommand({"--db", database_, "--title", title_, "--set-statistic",
                                            "BestTime", "1", "--player", "FFFFFFFFFFFFFFFF"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.out.find("could not be found"), std::string::npos) << unknown.out;
  EXPECT_EQ(RunServerCommand({"--db", database_, "--title", title_, "--set-statistic", "BestTime", "1",
                              "--username", "nobody1"})
                .exitCode,
            1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         [](const auto& info) { return KindName(info.param); });

TEST(ServerCommandLine, BadArgumentsGetOneLineAndExit2) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--db"},
      {"--db", "mysql://x"},
      {"--db", "sqlite:/tmp/x.db", "--listen", "nohost"},
      {"--db", "sqlite:/tmp/x.db", "--listen", "127.0.0.1:70000"},
      {"--db", "sqlite:/tmp/x.db", "--frobnicate"},
      {"--db", "sqlite:/tmp/x.db", "--threads", "0"},
      {"--db", "sqlite:/tmp/x.db", "--threads", "100000"},
      {"--db", "sqlite:/tmp/x.db", "--set-statistic", "BestTime", "one", "--player", "X"},
      {"--db", "sqlite:/tmp/x.db", "--set-statistic", "BestTime", "1"},
      {"--db", "sqlite:/proc/nonexistent/x.db"},
      {"--db", "postgresql://moto:hunter2@127.0.0.1:1/none"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    ProcessOutput out = RunServerCommand(args);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 1) << out.out;
    EXPECT_EQ(out.out.rfind("motocross-server: ", 0), 0u) << out.out;
    EXPECT_EQ(out.out.find("hunter2"), std::string::npos) << "a password reached the output";
  }
  EXPECT_EQ(RunServerCommand({"--help"}).exitCode, 0);
}

}  // namespace
}  // namespace moto::test
