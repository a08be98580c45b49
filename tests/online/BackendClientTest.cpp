// The game's back-end clients, embedded and over HTTP to a real server:
// every callback runs exactly once, on the main thread, at a later frame;
// failures and time-outs arrive as error callbacks.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "online/OnlineSettings.h"
#include "platform/core/Engine.h"
#include "platform/online/BackendSystem.h"
#include "platform/online/EmbeddedBackendClient.h"
#include "platform/online/HttpBackendClient.h"
#include "platform/online/OpenBackend.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

using namespace std::chrono_literals;
using online::ServiceError;

// Used by the embedded clients in these tests. The HTTP variant of ClientTest doesn't take it,
// because its server is a separate process that gets only a database address and a title.
backend::ServiceSettings CheapHashing() {
  backend::ServiceSettings s;
  s.hashing = {1, 8 * 1024};
  return s;
}

// Counts the callbacks of each request and where they ran.
class Replies {
 public:
  // The thread that builds this object counts as the main one, so it has to be built on the thread
  // that runs the frames.
  explicit Replies(std::thread::id mainThread) : main_(mainThread) {}

  // Callbacks for request `name`: success stores the reply's text form.
  template <class Reply>
  BackendClient::Success<Reply> Ok(const std::string& name, std::function<void(const Reply&)> inspect = {}) {
    Expect(name);
    // The callback keeps a plain pointer to this object, so the object must still be alive when
    // the reply is delivered.
    return [this, name, inspect](const Reply& r) {
      Record(name, "ok");
      // The default `inspect` is an empty std::function, and calling one throws
      // std::bad_function_call.
      if (inspect) inspect(r);
    };
  }
  BackendClient::Failure Err(const std::string& name) {
    return [this, name](const ServiceError& e) { Record(name, std::to_string(e.code)); };
  }

  // "ok", an error code, or "" while no callback ran.
  std::string Outcome(const std::string& name) const {
    auto it = outcomes_.find(name);
    return it == outcomes_.end() ? "" : it->second;
  }
  int calls(const std::string& name) const { return calls_.count(name) ? calls_.at(name) : 0; }
  bool inCall = false;  // set around each client call: no callback may run then
  int offThread = 0, duringCall = 0;

 private:
  void Expect(const std::string& name) { calls_.try_emplace(name, 0); }
  // A second callback overwrites the outcome but still raises the count, so a repeated reply shows
  // up in calls() and not in Outcome().
  void Record(const std::string& name, const std::string& outcome) {
    ++calls_[name];
    outcomes_[name] = outcome;
    // Violations are only counted here; the test asserts that both counters are zero after its
    // last reply.
    if (std::this_thread::get_id() != main_) ++offThread;
    if (inCall) ++duringCall;
  }
  std::thread::id main_;
  std::map<std::string, int> calls_;
  std::map<std::string, std::string> outcomes_;
};

// Runs engine frames until the client has no request left (or 10 s pass).
void RunUntilAnswered(Engine& engine, BackendClient& client) {
  // Replies are delivered from within Frame(), and the sleep gives the back-end real time to
  // answer. 2000 rounds of at least 5 ms make the 10 s.
  for (int i = 0; i < 2000 && client.pending() > 0; ++i) {
    engine.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(5ms);
  }
  // Runs even if nothing was pending, so a caller gets at least one frame.
  engine.Frame(1.0f / 60.0f);
}

enum class ClientKind { Embedded, Http };

// Each TEST_P below runs once per ClientKind, with the same expectations, so both clients must
// agree on error codes and on when callbacks run.
class ClientTest : public ::testing::TestWithParam<ClientKind> {
 protected:
  void SetUp() override {
    OnlineSettings settings;
    settings.titleId = "client-test";
    if (GetParam() == ClientKind::Http) {
      // The server is told the same title that the client has in its settings.
      server_ = std::make_unique<ServerProcess>("sqlite:" + dir_.File("server.db"),
                                                std::vector<std::string>{"--title", "client-test"});
      // A failed ASSERT in SetUp makes gtest skip the test body, so client() is not called on an
      // engine without a BackendSystem.
      ASSERT_TRUE(server_->running());
      engine_.AddSystem<BackendSystem>(0, std::make_unique<HttpBackendClient>(server_->url(), settings));
    } else {
      engine_.AddSystem<BackendSystem>(
          0, std::make_unique<EmbeddedBackendClient>(dir_.File("backend.db"), settings, CheapHashing()));
    }
  }
  BackendClient& client() { return engine_.GetSystem<BackendSystem>()->client(); }

  // Members are destroyed in reverse order: the engine and its client go first, then the server
  // process, and last the folder that holds their databases.
  TempDir dir_;
  std::unique_ptr<ServerProcess> server_;
  Engine engine_;
  Replies replies_{std::this_thread::get_id()};
};

TEST_P(ClientTest, EveryRequestGetsExactlyOneCallbackOnTheMainThread) {
  BackendClient& c = client();
  // Raises `inCall` for the length of one client call. A client that answered from inside the call
  // would run Record() while the flag is up and be counted in `duringCall`.
  auto call = [&](auto&& f) {
    replies_.inCall = true;
    f();
    replies_.inCall = false;
  };
  call([&] {
    c.Register({"", "rider1", "secret1", false}, replies_.Ok<online::RegisterReply>("register"),
               replies_.Err("register"));
  });
  // Sent before the first registration has been answered. The expected results, "ok" and then 1009
  // for the name already taken, need the two to be handled in the order they were sent.
  call([&] {
    c.Register({"", "rider1", "secret1", false}, replies_.Ok<online::RegisterReply>("again"),
               replies_.Err("again"));
  });
  RunUntilAnswered(engine_, c);
  EXPECT_EQ(replies_.Outcome("register"), "ok");
  EXPECT_EQ(replies_.Outcome("again"), "1009");

  online::LeaderboardReply board;
  online::UserDataReply data;
  // Six requests go out without waiting for replies. The board is expected to hold the name and
  // value sent just before it, and the data read the coin written just before it, so the test
  // passes only if requests take effect in sending order.
  call([&] {
    c.Login({"", "rider1", "secret1"}, replies_.Ok<online::LoginReply>("login"), replies_.Err("login"));
  });
  call([&] {
    c.UpdateDisplayName({"Rider One"}, replies_.Ok<online::DisplayNameReply>("name"), replies_.Err("name"));
  });
  call([&] {
    c.UpdateStatistics({{{"level1", -4520}}}, replies_.Ok<online::NoReply>("stats"), replies_.Err("stats"));
  });
  call([&] {
    // The reply is handed over by reference, so it is copied into `board` to be checked after the
    // frames have run.
    c.GetLeaderboard({"level1", 0, 10},
                     replies_.Ok<online::LeaderboardReply>("board", [&](const auto& r) { board = r; }),
                     replies_.Err("board"));
  });
  call([&] {
    c.UpdateUserData({{{"coin", "250"}}}, replies_.Ok<online::NoReply>("write"), replies_.Err("write"));
  });
  call([&] {
    c.GetUserData({""}, replies_.Ok<online::UserDataReply>("read", [&](const auto& r) { data = r; }),
                  replies_.Err("read"));
  });
  // No frame has run since the calls, so all six still count as pending, even if the back-end has
  // already answered some.
  EXPECT_EQ(c.pending(), 6);
  RunUntilAnswered(engine_, c);
  // The first two requests are checked again here, so a late second callback for either of them
  // during the second run is caught too.
  for (const char* name : {"register", "again", "login", "name", "stats", "board", "write", "read"}) {
    EXPECT_EQ(replies_.calls(name), 1) << name;
    if (std::string(name) != "again") {
      EXPECT_EQ(replies_.Outcome(name), "ok") << name;
    }
  }
  EXPECT_EQ(replies_.offThread, 0);
  EXPECT_EQ(replies_.duringCall, 0);
  ASSERT_EQ(board.entries.size(), 1u);
  EXPECT_EQ(board.entries[0].displayName, "Rider One");
  EXPECT_EQ(board.entries[0].value, -4520);
  EXPECT_EQ(data.data.at("coin").value, "250");
}

// Five calls that need a session are refused with 1100. Login needs none, so for an unknown
// account it gets its own code, 1001.
TEST_P(ClientTest, RequestsBeforeSignInFailWith1100) {
  BackendClient& c = client();
  c.UpdateDisplayName({"Name"}, replies_.Ok<online::DisplayNameReply>("name"), replies_.Err("name"));
  c.GetLeaderboard({"level1", 0, 10}, replies_.Ok<online::LeaderboardReply>("board"), replies_.Err("board"));
  c.UpdateStatistics({{{"level1", -1}}}, replies_.Ok<online::NoReply>("stats"), replies_.Err("stats"));
  c.UpdateUserData({{{"coin", "1"}}}, replies_.Ok<online::NoReply>("write"), replies_.Err("write"));
  c.GetUserData({""}, replies_.Ok<online::UserDataReply>("read"), replies_.Err("read"));
  c.Login({"", "nobody1", "secret1"}, replies_.Ok<online::LoginReply>("login"), replies_.Err("login"));
  RunUntilAnswered(engine_, c);
  for (const char* name : {"name", "board", "stats", "write", "read"}) {
    EXPECT_EQ(replies_.calls(name), 1) << name;
    EXPECT_EQ(replies_.Outcome(name), "1100") << name;
  }
  EXPECT_EQ(replies_.Outcome("login"), "1001");
}

TEST_P(ClientTest, ACallbackMaySendTheNextRequest) {
  BackendClient& c = client();
  std::string chained;
  c.Register(
      {"", "rider1", "secret1", false},
      [&](const online::RegisterReply& r) {
        // Sent while the outer reply is being delivered, so the client has to accept new requests
        // at that point. RunUntilAnswered goes on because this request is now pending.
        c.UpdateDisplayName(
            {r.username}, [&](const online::DisplayNameReply& n) { chained = n.displayName; },
            replies_.Err("name"));
      },
      replies_.Err("register"));
  RunUntilAnswered(engine_, c);
  EXPECT_EQ(chained, "rider1");
}

// The generator gives the two variants readable names, such as
// Kinds/ClientTest.ACallbackMaySendTheNextRequest/Http.
INSTANTIATE_TEST_SUITE_P(Kinds, ClientTest, ::testing::Values(ClientKind::Embedded, ClientKind::Http),
                         [](const auto& info) {
                           return info.param == ClientKind::Http ? "Http" : "Embedded";
                         });

// A server in the test process that answers as told, or not at all.
class FakeServer {
 public:
  explicit FakeServer(httplib::Server::Handler handler) {
    server_.Post(R"(/v1/.*)", std::move(handler));
    // Binding comes before the thread starts, so `port_` is set once and url() is valid as soon as
    // the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until the server is stopped, hence the thread. The constructor
    // then waits until the server runs, so that a request or a stop() can't come too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop() makes the listening call return, and join() then waits for the thread, including a
  // handler that is still sleeping.
  ~FakeServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Sends one request and returns the error it ended with. A success counts as a call too but leaves
// `error` at its default, so the caller's check of the code then fails.
ServiceError OneError(HttpBackendClient& client) {
  ServiceError error;
  int calls = 0;
  client.GetLeaderboard(
      {"level1", 0, 10}, [&](const online::LeaderboardReply&) { ++calls; },
      [&](const ServiceError& e) {
        ++calls;
        error = e;
      });
  // There is no engine here: WaitAndDeliver runs the callbacks on this thread. 200 waits of up to
  // 50 ms give the request about 10 s.
  for (int i = 0; i < 200 && client.pending() > 0; ++i) client.WaitAndDeliver(50ms);
  EXPECT_EQ(calls, 1);
  return error;
}

TEST(HttpClientFailures, TimeOutsRefusalsAndBadRepliesAreErrorCallbacks) {
  OnlineSettings settings;
  settings.requestTimeoutMs = 300;
  {
    // The handler answers after 1500 ms, five times the 300 ms time-out, so the client has to give
    // up first and report 1201.
    FakeServer silent([](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(1500ms);
      res.set_content("{}", "application/json");
    });
    HttpBackendClient client(silent.url(), settings);
    EXPECT_EQ(OneError(client).code, 1201);
  }
  {
    // The request itself succeeds, but the body can't be read as a reply: 1202.
    FakeServer garbage(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
    HttpBackendClient client(garbage.url(), settings);
    EXPECT_EQ(OneError(client).code, 1202);
  }
  {
    // An HTTP error without a readable body gives 1202 as well, and the status has to appear in
    // the message, which is what tells the two cases apart.
    FakeServer proxyError([](const httplib::Request&, httplib::Response& res) {
      res.status = 502;
      res.set_content("Bad Gateway", "text/plain");
    });
    HttpBackendClient client(proxyError.url(), settings);
    const ServiceError e = OneError(client);
    EXPECT_EQ(e.code, 1202);
    EXPECT_NE(e.message.find("502"), std::string::npos);
  }
  {
    // A port nobody listens on: take a free one and give it back.
    int port = 0;
    {
      const int probe = socket(AF_INET, SOCK_STREAM, 0);
      // Zeroing leaves the port at 0, which makes bind() pick a free one; getsockname() then reads
      // back which it was.
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof address;
      ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
      port = ntohs(address.sin_port);
      // The socket never listened, and once it is closed a connection to the port is refused:
      // 1200.
      close(probe);
    }
    HttpBackendClient client("http://127.0.0.1:" + std::to_string(port), settings);
    EXPECT_EQ(OneError(client).code, 1200);
  }
}

TEST(HttpClientFailures, DestroyingTheClientEndsAWaitingRequestWithoutACallback) {
  OnlineSettings settings;
  settings.requestTimeoutMs = 30000;
  FakeServer silent([](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(1000ms);
    res.set_content("{}", "application/json");
  });
  // Declared outside the client's block, so a callback during the client's destruction would still
  // have a valid counter to raise.
  int calls = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    HttpBackendClient client(silent.url(), settings);
    client.GetLeaderboard(
        {"level1", 0, 10}, [&](const auto&) { ++calls; }, [&](const auto&) { ++calls; });
    // Gives the request time to reach the server, whose handler sleeps for 1000 ms, so the client
    // is destroyed while it waits for the answer.
    std::this_thread::sleep_for(100ms);
  }
  // Well under the 30 s time-out: the request was ended, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(calls, 0);
}

TEST(EmbeddedClient, AccountsLastInTheDataFolder) {
  TempDir dir;
  OnlineSettings settings;
  for (int run = 0; run < 2; ++run) {
    // The client is destroyed at the end of each run, so the second run opens the file anew and
    // can sign in only with what the first one stored.
    EmbeddedBackendClient client(dir.File(settings.embeddedDatabaseFile), settings, CheapHashing());
    // Stays -1 if no callback ran, so that a missing reply isn't taken for success.
    int code = -1;
    if (run == 0)
      client.Register(
          {"", "rider1", "secret1", false}, [&](const auto&) { code = 0; },
          [&](const ServiceError& e) { code = e.code; });
    else
      client.Login(
          {"", "rider1", "secret1"}, [&](const auto&) { code = 0; },
          [&](const ServiceError& e) { code = e.code; });
    while (client.pending() > 0) client.WaitAndDeliver(100ms);
    EXPECT_EQ(code, 0) << "run " << run;
  }
}

TEST(EmbeddedClient, AThrowingHandlerLeavesTheOtherRepliesDelivered) {
  EmbeddedBackendClient client(":memory:", OnlineSettings{}, CheapHashing());
  int later = 0;
  // The success handler may be left empty because this account doesn't exist and the login fails.
  client.Login({"", "nobody1", "secret1"}, {},
               [](const ServiceError&) { throw std::runtime_error("handler bug"); });
  client.Login({"", "nobody2", "secret1"}, {}, [&](const ServiceError&) { ++later; });
  for (int i = 0; i < 100 && client.pending() > 0; ++i) client.WaitAndDeliver(50ms);
  EXPECT_EQ(later, 1);
  // The request whose handler threw has to leave the pending count as well, or loops that wait for
  // zero would not end.
  EXPECT_EQ(client.pending(), 0);
}

TEST(EmbeddedClient, AnUnopenableDatabaseFailsEachRequestWith1110) {
  // The folder doesn't exist and can't be made under /proc. Construction still has to succeed, and
  // the failure arrives as the reply to the request.
  EmbeddedBackendClient client("/proc/nonexistent/backend.db", OnlineSettings{}, CheapHashing());
  int code = 0;
  client.Login(
      {"", "rider1", "secret1"}, [&](const auto&) { code = -1; },
      [&](const ServiceError& e) { code = e.code; });
  while (client.pending() > 0) client.WaitAndDeliver(100ms);
  EXPECT_EQ(code, 1110);
}

TEST(OpenBackendOption, AcceptsEmbeddedOrAnHttpAddress) {
  struct Row {
    std::string option;
    bool ok;
  };
  const std::vector<Row> rows = {
      {"", true},         {"embedded", true}, {"http://127.0.0.1:8080", true}, {"https://x.example", true},
      {"ftp://x", false}, {"http://", false}, {"http://a b", false},           {"127.0.0.1:8080", false}};
  for (const Row& r : rows) EXPECT_EQ(CheckBackendOption(r.option).empty(), r.ok) << r.option;
  TempDir dir;
  EXPECT_NE(OpenBackend("embedded", dir.path(), {}).client, nullptr);
  EXPECT_EQ(OpenBackend("ftp://x", dir.path(), {}).client, nullptr);
}

TEST(OnlineSettingsDefaults, ShipTheTitleAndTheSharedAccount) {
  // The defaults are compared with literals, so a change to them has to be made here too.
  const OnlineSettings s;
  EXPECT_FALSE(s.titleId.empty());
  EXPECT_EQ(s.defaultUsername, "efvimuiwkdp");
  EXPECT_EQ(s.defaultPassword, "quillbanter");
}

}  // namespace
}  // namespace moto::test
