// How many leaderboard reads (top ten) and best-time writes the back-end
// serves per second on one core, for each store, beside the same two
// operations as Redis sorted-set commands (ZREVRANGE / ZADD GT) on a local
// redis-server started here when it is installed.
//
// Run: . tools/test-setup/postgres.sh; build/bench_backend
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "backend/core/OpenStorage.h"
#include "backend/core/ServiceCore.h"
#include "backend/server/HttpApi.h"
#include "backend/server/HttpServer.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn() so that redis-server
// gets this process's environment.
extern char** environ;

namespace {

using namespace moto::backend;

// The service boards and the Redis set are filled to the same size, so that their figures can be
// compared.
constexpr int kPlayers = 200;

// A core over one store, with kPlayers players on "level1".
struct Board {
  std::shared_ptr<ServiceCore> core;
  // In order of registration, so players[0] is "player0". Shorter than kPlayers if a registration
  // failed.
  std::vector<Caller> players;
};

// Set by SqliteBoard(). It is destroyed after that function's static board, so the directory
// object outlives the core that has its database open.
std::unique_ptr<moto::test::TempDir> g_dir;

// Registers the players through the service itself and gives each a starting value. It stops at
// the first refused registration, and the callers below treat a board without players as missing.
Board MakeBoard(const std::string& address, const std::string& title) {
  ServiceSettings settings;
  settings.titleId = title;
  settings.hashing = {1, 8 * 1024};
  Board b;
  b.core = std::make_shared<ServiceCore>(OpenStorage(address), settings);
  for (int i = 0; i < kPlayers; ++i) {
    auto r = b.core->Register({"", "player" + std::to_string(i), "secret1", false});
    if (!r.ok()) break;
    Caller c = b.core->Authenticate(r.value().ticket).value();
    // Spreads the values over -1000 to -50999 out of order: player 0 gets -1000, player 1 gets
    // -8919, player 7 gets -6433. No two are equal, since 7919 shares no factor with 50000. All
    // are negative, so WriteBest(), counting up from 0, beats them from its first write.
    b.core->UpdateStatistics(c, {{{"level1", -1000 - (i * 7919) % 50000}}});
    b.players.push_back(c);
  }
  return b;
}

// Built on the first call and shared by the SQLite and HTTP benchmarks. The benchmarks fetch it
// before their timed loop, so filling it is not measured.
Board* SqliteBoard() {
  static Board b = [] {
    g_dir = std::make_unique<moto::test::TempDir>();
    return MakeBoard("sqlite:" + g_dir->File("bench.db"), "bench");
  }();
  return b.players.empty() ? nullptr : &b;
}

// Null when MOTO_TEST_PG_URL is not set, which leaves an empty Board without a core, or when no
// player could be registered. The process id in the title keeps this run's board apart from one an
// earlier process left in the same database.
Board* PostgresBoard() {
  static Board b = [] {
    const char* url = std::getenv("MOTO_TEST_PG_URL");
    if (!url) return Board{};
    return MakeBoard(url, "bench-" + std::to_string(getpid()));
  }();
  return b.core && !b.players.empty() ? &b : nullptr;
}

void ReadTop10(benchmark::State& state, Board* b) {
  // Reports this benchmark as an error with the message and lets the others run.
  if (!b) return state.SkipWithError("no board (for PostgreSQL: source tools/test-setup/postgres.sh)");
  for (auto _ : state) {
    auto r = b->core->GetLeaderboard(b->players[0], {"level1", 0, 10});
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}

// A new personal best each time (the game submits only those): every
// write changes the player's entry and commits.
void WriteBest(benchmark::State& state, Board* b) {
  if (!b) return state.SkipWithError("no board (for PostgreSQL: source tools/test-setup/postgres.sh)");
  static std::int32_t k = 0;  // keeps rising across runs, so every write is a new best
  for (auto _ : state) {
    // Writers take turns: with 200 players, k = 0 and k = 200 both go to player 0, the second with
    // the higher value.
    const Caller& who = b->players[static_cast<std::size_t>(k) % b->players.size()];
    auto r = b->core->UpdateStatistics(who, {{{"level1", k}}});
    if (!r.ok()) {
      state.SkipWithError(r.error().message.c_str());
      break;
    }
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Sqlite_ReadTop10(benchmark::State& s) { ReadTop10(s, SqliteBoard()); }
void BM_Sqlite_WriteBest(benchmark::State& s) { WriteBest(s, SqliteBoard()); }
void BM_Postgres_ReadTop10(benchmark::State& s) { ReadTop10(s, PostgresBoard()); }
void BM_Postgres_WriteBest(benchmark::State& s) { WriteBest(s, PostgresBoard()); }
// Rates are taken from elapsed time here and below, because time spent waiting for a disk or
// another process does not show in this thread's CPU time.
BENCHMARK(BM_Sqlite_ReadTop10)->UseRealTime();
BENCHMARK(BM_Sqlite_WriteBest)->UseRealTime();
BENCHMARK(BM_Postgres_ReadTop10)->UseRealTime();
BENCHMARK(BM_Postgres_WriteBest)->UseRealTime();

// The whole road of a client's read: HTTP, ticket check, JSON, SQLite.
void BM_Http_Sqlite_ReadTop10(benchmark::State& state) {
  Board* b = SqliteBoard();
  if (!b) return state.SkipWithError("no SQLite board");
  // The sign-in happens once, outside the loop; the loop only sends its ticket along. The name and
  // password are those MakeBoard() registered first.
  auto ticket = b->core->Login({"", "player0", "secret1"}).value().ticket;
  ServerLimits limits;
  // About a thousand million a minute, so that the request limit does not refuse the benchmark's
  // own calls.
  limits.requestsPerMinute = 1 << 30;
  HttpApi api(*b->core, limits);
  HttpServerSettings connections;
  connections.threads = 1;
  HttpServer server(
      connections,
      [&api](const HttpRequest& r, HttpServer::Reply reply, HttpServer::ClientGone gone) {
        api.Handle(r, reply, gone);
      },
      [&api](int status) { return api.Refusal(status); });
  std::string error;
  // Port 0 asks for a free port, and the client below uses the one returned. Listening comes
  // before the thread starts, so a failure can return with no thread to join.
  const int port = server.Listen("127.0.0.1", 0, error);
  if (port < 0) return state.SkipWithError(error.c_str());
  std::thread t([&] { server.Run(); });
  httplib::Client client("127.0.0.1", port);
  const httplib::Headers headers = {{"Authorization", "Bearer " + ticket}};
  for (auto _ : state) {
    auto r = client.Post("/v1/leaderboard", headers, R"({"statistic":"level1","start":0,"max":10})",
                         "application/json");
    if (!r || r->status != 200) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  // Run() has to return before the join can, and both must happen before server and api, which the
  // thread uses, go out of scope.
  server.Stop();
  t.join();
}
BENCHMARK(BM_Http_Sqlite_ReadTop10)->UseRealTime();

// --- Redis, spoken over its wire protocol on one loopback connection -----

class Redis {
 public:
  ~Redis() {
    if (fd_ >= 0) close(fd_);
    // Start() launches the server in the foreground, so pid_ is the server itself. Waiting for it
    // leaves no zombie and means it has ended when the destructor returns.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Starts redis-server with the log synced at every write (as durable as
  // SQLite with synchronous=FULL); false when it is not installed.
  bool Start(const std::string& dir) {
    if (access("/usr/bin/redis-server", X_OK) != 0) return false;
    // Gives a port from 20000 to 39999 that depends on the process id; process 45123 gets 25123.
    port_ = 20000 + getpid() % 20000;
    std::vector<std::string> args = {"/usr/bin/redis-server",
                                     "--port",
                                     std::to_string(port_),
                                     "--bind",
                                     "127.0.0.1",
                                     "--dir",
                                     dir,
                                     "--save",
                                     "",
                                     "--appendonly",
                                     "yes",
                                     "--appendfsync",
                                     "always",
                                     "--daemonize",
                                     "no",
                                     "--loglevel",
                                     "warning",
                                     "--logfile",
                                     dir + "/redis.log"};
    // argv points into the strings of args, which must stay alive and unchanged until the spawn
    // call. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The server needs a moment to open its port, so connecting is tried up to 200 times, 10 ms
    // apart, about two seconds in all. fd_ then tells whether a try succeeded.
    for (int i = 0; i < 200 && !Connect(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fd_ >= 0;
  }
  // Sends one command and reads its whole reply.
  std::string Command(const std::vector<std::string>& words) {
    // A command is an array of strings, each preceded by its length in bytes: the words ZADD and
    // level1 go out as *2, $4, ZADD, $6, level1, each ended by CR LF.
    std::string out = "*" + std::to_string(words.size()) + "\r\n";
    for (const auto& w : words) out += "$" + std::to_string(w.size()) + "\r\n" + w + "\r\n";
    if (send(fd_, out.data(), out.size(), 0) < 0) return "";
    std::string reply = ReadReply();
    // Drops the bytes just read only once the whole reply is parsed, and keeps any that follow. An
    // empty result stands for a failed send or a closed connection.
    buffer_.erase(0, at_);
    at_ = 0;
    return reply;
  }

 private:
  bool Connect() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      // A socket whose connect failed is not used again; the next try opens a new one. Resetting
      // fd_ keeps "fd_ >= 0" meaning connected, for Start() and the destructor.
      close(fd_);
      fd_ = -1;
      return false;
    }
    int one = 1;
    // Sends each small command at once instead of letting TCP hold it back to join it with later
    // data, which would distort the timing.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
  }
  // Replies are read through a buffer: one recv per reply, not per byte.
  bool Fill() {
    char chunk[16384];
    const ssize_t r = recv(fd_, chunk, sizeof chunk, 0);
    if (r <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(r));
    return true;
  }
  std::string Line() {
    std::size_t end;
    // Searches again from at_ after every read, so a CR LF split between two reads is still found.
    // Appending to the buffer leaves at_ valid.
    while ((end = buffer_.find("\r\n", at_)) == std::string::npos)
      if (!Fill()) return "";
    std::string line = buffer_.substr(at_, end - at_);
    at_ = end + 2;
    return line;
  }
  std::string Take(std::size_t n) {
    // Counts only the bytes not yet consumed, and reads on until n of them are there.
    while (buffer_.size() - at_ < n)
      if (!Fill()) return "";
    std::string data = buffer_.substr(at_, n);
    at_ += n;
    return data;
  }
  // Reads one reply by its first character. An array is its head line followed by its elements,
  // read by recursion; numbers, status lines and errors are the line itself. The text returned is
  // good enough to consume the reply, not to tell its parts apart.
  std::string ReadReply() {
    const std::string head = Line();
    if (head.empty()) return head;
    if (head[0] == '*') {
      std::string all = head;
      for (int n = std::atoi(head.c_str() + 1); n > 0; --n) all += ReadReply();
      return all;
    }
    if (head[0] == '$') {
      const int n = std::atoi(head.c_str() + 1);
      // A negative length is the protocol's null string and has no data after it; waiting for some
      // would block.
      if (n < 0) return head;
      // The two extra bytes are the CR LF after the data: $5 takes 7 bytes. Left unread, they
      // would be taken for the next reply's head line.
      return Take(static_cast<std::size_t>(n) + 2);
    }
    return head;
  }
  pid_t pid_ = -1;
  int port_ = 0;
  int fd_ = -1;
  std::string buffer_;
  std::size_t at_ = 0;
};

Redis* RedisBoard() {
  static std::unique_ptr<Redis> r = [] {
    auto redis = std::make_unique<Redis>();
    // Constructed before r is complete and so destroyed after it: the server is stopped while its
    // directory object still exists.
    static moto::test::TempDir dir;
    if (!redis->Start(dir.path())) return std::unique_ptr<Redis>();
    for (int i = 0; i < kPlayers; ++i)
      redis->Command({"ZADD", "level1", std::to_string(-1000 - (i * 7919) % 50000), "p" + std::to_string(i)});
    return redis;
  }();
  return r.get();
}

void BM_Redis_ReadTop10(benchmark::State& state) {
  Redis* r = RedisBoard();
  if (!r) return state.SkipWithError("redis-server is not installed");
  // Ranks 0 to 9 inclusive are the top ten. With scores the reply is an array of 20 strings,
  // member and score in turn.
  for (auto _ : state) benchmark::DoNotOptimize(r->Command({"ZREVRANGE", "level1", "0", "9", "WITHSCORES"}));
  state.SetItemsProcessed(state.iterations());
}
void BM_Redis_WriteBest(benchmark::State& state) {
  Redis* r = RedisBoard();
  if (!r) return state.SkipWithError("redis-server is not installed");
  static std::int32_t k = 0;  // keeps rising across runs, so every write is a new best
  for (auto _ : state) {
    // GT keeps the higher score, as the service keeps each player's best.
    benchmark::DoNotOptimize(
        r->Command({"ZADD", "level1", "GT", std::to_string(k), "p" + std::to_string(k % kPlayers)}));
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Redis_ReadTop10)->UseRealTime();
BENCHMARK(BM_Redis_WriteBest)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
