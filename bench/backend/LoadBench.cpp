// bench_backend_load: motocross-server as a player population uses it.
// Seeds a SQLite board (200,000 entries by default), starts the server, and
// drives it with N keep-alive clients spread over many 127.x source
// addresses, phase by phase: top-ten reads, a mix (reads, deep reads, best
// times, sign-ins), best times alone, sign-ins beside reads, slow-header
// clients beside reads, the board's web page, idle connections; then redis-server's ZREVRANGE
// over the same number of clients, for comparison. Each phase is bounded in
// time and prints throughput and p50/p99 per route, and the server's CPU.
//
// Run: build/bench_backend_load [--clients N] [--seconds S] [--entries N]
//                               [--idle N] [--slow N] [--mix TOP,DEEP,BEST,SIGNIN]
//                               [--levels N] [--think MS] [--threads N] [--client-threads N]
//                               [--server PATH] [--phases LIST]   (--help says what each does)
// --levels spreads the entries, the mix's reads and its best times over N
// level boards (1: all on level 1); --think makes each client pause about
// MS milliseconds between an answer and its next request, as a player does
// (0: at once, so that latency is clients / throughput); --server runs another build of the
// server (an older one, for a figure before a change); --phases runs some
// of top10,mix,page,best,signin,slow,idle,redis (all by default).
// clang-format off
#include <utility>  // first: Boost 1.74's Asio uses std::exchange without including it
// clang-format on
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/core/PasswordHasher.h"
#include "backend/core/SecretTokens.h"
#include "backend/core/SqliteStorage.h"
#include "support/TempDir.h"

// posix_spawn takes the environment as an explicit argument, so Spawn hands this one on and the
// children inherit it unchanged.
extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Options {
  int clients = 1000;
  double seconds = 5;
  int entries = 200000;
  int idle = 10000;
  int slow = 1000;
  // The shares are relative weights and need not add up to 100: 8,0,2,0 gives the same mix as
  // 80,0,20,0.
  int mix[4] = {80, 5, 13, 2};  // --mix TOP,DEEP,BEST,SIGNIN (per cent)
  int levels = 1;
  double thinkMs = 0;
  int threads = 0;  // the server's --threads; 0 = its default
  int clientThreads = 4;
  std::string server;  // "" = motocross-server beside this program
  std::string phases = "top10,mix,page,best,signin,slow,idle,redis";
  // Both the list and the name are wrapped in commas so that only a whole item matches: in
  // ",top10,mix," the name "top" finds nothing, while "mix" at the end of the list is still found.
  bool Runs(const std::string& phase) const {
    return ("," + phases + ",").find("," + phase + ",") != std::string::npos;
  }
};

// main sets these three before it seeds the board or starts a client thread, and they are only
// read afterwards, so they need no lock.
int g_levels = 1;         // boards the entries, reads and best times spread over
double g_thinkMs = 0;     // a client's pause between an answer and its next request
int g_clientThreads = 4;  // threads the clients run on
// Seeding and requests share this mapping, so a request names a board that has entries. With
// g_levels 3, the indexes 0, 1, 2, 3 give level1, level2, level3, level1.
std::string LevelOf(int i) { return "level" + std::to_string(1 + i % g_levels); }

// The SQL in Seed spells this title out as 'bench'. The two must change together, because the
// server is started with kTitle.
const char* const kTitle = "bench";

// The ticket is computed from the player's index, so Seed can store its hash and HttpClient can
// rebuild the same ticket without a shared list. It is i + 1 as 64 hex digits: player 9 gets 63
// zeros and an "a". The buffer's 65th byte is the terminator.
std::string TicketOf(int i) {
  char t[65];
  std::snprintf(t, sizeof t, "%064x", i + 1);
  return t;
}
// The number is padded to seven digits, which fits the largest index --entries allows (9999999).
// The same names are the members of the redis board.
std::string UserOf(int i) {
  char u[16];
  std::snprintf(u, sizeof u, "u%07d", i);
  return u;
}

// ---- Seeding: one transaction straight into the server's schema --------

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  // A failed statement ends the program with status 1, since figures from a partly seeded board
  // could not be compared with others.
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "seed: %s\n", error ? error : "?");
    std::exit(1);
  }
}

// The storage object is built and dropped first so that the tables exist before the raw inserts.
// The password is hashed once and the result reused for each row, because a hash at the default
// cost for each of 200,000 players would dominate the run. Player i gets an account and one score,
// and the first 20,000 also get a ticket.
void Seed(const std::string& file, int entries) {
  { moto::backend::SqliteStorage schema(file); }
  // Every seeded player has the same password, hashed at the default cost.
  const std::string hash =
      moto::backend::PasswordHasher(moto::backend::PasswordHashSettings{}).Hash("secret1");
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // This skips waiting for the disk while seeding. A crash could corrupt the file, but the file
  // lives in a temporary directory made for this run. The setting belongs to this connection and
  // is not stored in the database.
  Exec(db, "PRAGMA synchronous=OFF");
  Exec(db, "BEGIN");
  // Each statement is prepared once and reset after each row, so SQLite parses the SQL three times
  // in all and not once per insert.
  sqlite3_stmt *account, *stat, *ticket;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO accounts (player_id, title_id, username, username_key, password_hash, display_name, "
      "created_at) VALUES (?1, 'bench', ?2, ?2, ?3, ?4, 0)",
      -1, &account, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO statistics (title_id, name, player_id, value, reached_at) VALUES ('bench', "
                     "?4, ?1, ?2, ?3)",
                     -1, &stat, nullptr);
  sqlite3_prepare_v2(
      db, "INSERT INTO tickets (ticket_hash, player_id, title_id, expires_at) VALUES (?1, ?2, 'bench', ?3)",
      -1, &ticket, nullptr);
  // The fixed seed gives the same scores on every run. main fills the redis board with the same
  // seed and formula, drawing once per player, so both boards hold the same score for the same
  // player; an extra draw in either loop would break that.
  std::mt19937 rng(7);
  // Tickets expire a week from now, far beyond the length of a run.
  const std::int64_t later = std::time(nullptr) + 7 * 24 * 3600;
  for (int i = 0; i < entries; ++i) {
    char id[17];
    std::snprintf(id, sizeof id, "%016X", i);
    const std::string user = UserOf(i), name = "Rider " + std::to_string(i);
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the buffers local to this
    // iteration need not outlive the binding.
    sqlite3_bind_text(account, 1, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(account, 2, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(account, 3, hash.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(account, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(account);
    sqlite3_reset(account);
    sqlite3_bind_text(stat, 1, id, -1, SQLITE_TRANSIENT);
    // rng() % 99000 is 0 to 98999, so scores run from -1000 down to -99999. The best times that
    // clients send start at -998, above all of these.
    sqlite3_bind_int64(stat, 2, -1000 - static_cast<int>(rng() % 99000));
    // The index serves as the time reached, so two players with equal scores still have different
    // times.
    sqlite3_bind_int64(stat, 3, i);
    const std::string level = LevelOf(i);
    sqlite3_bind_text(stat, 4, level.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stat);
    sqlite3_reset(stat);
    // Clients use their player index to pick a ticket, and --clients stops at 19000, so 20,000
    // tickets cover the highest index used. --entries has the same 20,000 as its minimum, so each
    // of these players exists.
    if (i < 20000) {
      const std::string h = moto::backend::SecretTokens::HashTicket(TicketOf(i));
      sqlite3_bind_text(ticket, 1, h.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ticket, 2, id, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(ticket, 3, later);
      sqlite3_step(ticket);
      sqlite3_reset(ticket);
    }
  }
  // The statements must be finalized before sqlite3_close, which refuses to close a connection
  // that still has some.
  sqlite3_finalize(account);
  sqlite3_finalize(stat);
  sqlite3_finalize(ticket);
  Exec(db, "COMMIT");
  sqlite3_close(db);
}

// ---- A child process: its port, CPU and memory --------------------------

struct Child {
  // -1 means that no process was started, and the destructor then signals nothing. This matters
  // because kill with -1 would address every process the user may signal.
  pid_t pid = -1;
  int port = 0;
  // The wait after SIGTERM blocks until the process is gone, so it leaves no zombie and takes no
  // CPU from a phase that follows.
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // This is the total since the process started, over all its threads, so callers subtract two
  // readings. The program name in /proc/PID/stat is in parentheses and may itself contain spaces
  // or a ')', so parsing starts two characters after the last ')', at field 3.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    double utime = 0, stime = 0;
    // Fields 14 and 15 are user and system time in clock ticks. At 100 ticks a second, 250 and 50
    // make 3.0 seconds.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stod(f);
      if (i == 15) stime = std::stod(f);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // The kernel gives VmRSS in units of 1024 bytes, so dividing by 1024 yields MiB. If the line is
  // not found, for example because the process has ended, the result is 0.
  double RssMiB() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
  }
};

// Starts args[0], which must be a path because posix_spawn does not search PATH, with its standard
// output on a pipe. With a marker, the port is the number that follows it in the first line
// printed; it stays 0 if the marker is not there, and the caller has to check. An empty marker
// means that the caller knows the port already.
std::unique_ptr<Child> Spawn(std::vector<std::string> args, const std::string& portMarker) {
  auto child = std::make_unique<Child>();
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which is taken by value so that they are writable
  // and stay alive until the spawn has returned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (posix_spawn(&child->pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return nullptr;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copy of the write end. Otherwise the pipe would never reach end of
  // file after the child exits, and the draining thread below would wait forever.
  close(fds[1]);
  if (portMarker.empty()) {
    close(fds[0]);
    return child;
  }
  FILE* out = fdopen(fds[0], "r");
  char line[512] = {0};
  if (out && std::fgets(line, sizeof line, out)) {
    const std::string text = line;
    const std::size_t at = text.find(portMarker);
    if (at != std::string::npos) child->port = std::atoi(text.c_str() + at + portMarker.size());
  }
  // Keep reading its output away so it never blocks on a full pipe.
  std::thread([out] {
    char sink[512];
    while (out && std::fgets(sink, sizeof sink, out)) {
    }
    if (out) std::fclose(out);
  }).detach();
  return child;
}

// ---- Clients ---------------------------------------------------------------

enum Route { kTop10, kDeep, kBest, kLogin, kPage, kRedis, kRoutes };
// The order must follow enum Route, whose values index this table.
const char* const kRouteNames[] = {"top-10 read", "deep read",    "best time",
                                   "sign-in",     "GET /level/1", "redis ZREVRANGE"};
// The HTTP routes come before kRedis in the enum, so an index into a group's weights is also its
// Route value.
constexpr int kHttpRoutes = 5;

struct Tally {
  // Each route's answers by status: a quick refusal is not a quick answer,
  // so the two are never in one percentile.
  std::map<int, std::vector<float>> millis[kRoutes];
  std::map<int, int> withoutRetryAfter[kRoutes];  // 429 and 503 answers that did not say when
  int failures = 0;                               // connections lost
};

// Weights are relative shares. An initializer with four numbers leaves the fifth, the web page, at
// 0. Groups in the same phase take different firstClient values so that they do not act as the
// same players.
struct Group {
  int clients;
  int weights[kHttpRoutes];  // top-10, deep, best, sign-in, web page
  int firstClient;           // which seeded players (and tickets) the group uses
};

// The source address of client i: 127.1.0.0 onwards, 250 per /24.
asio::ip::address_v4 SourceOf(int i, int base) {
  const int n = base + i;
  return asio::ip::address_v4(static_cast<std::uint32_t>((127u << 24) | ((1u + n / 62500) << 16) |
                                                         (((n / 250) % 250) << 8) | (1 + n % 250)));
}

// The clients' threads: each runs a loop of its own with its clients on
// it and keeps its own tally, so clients take no lock and no strand (the
// bench's own cost then limits the throughput less).
struct ClientLoop {
  // The hint 1 tells Asio that a single thread runs this loop, which lets it save on locking.
  asio::io_context io{1};
  Tally tally;
  // Each status that was answered is recorded, refusals included. Retry-After matters only for 429
  // and 503, so for other statuses the flag is ignored.
  void Record(Route r, double ms, int status, bool retryAfter = false) {
    tally.millis[r][status].push_back(static_cast<float>(ms));
    if ((status == 429 || status == 503) && !retryAfter) ++tally.withoutRetryAfter[r][status];
  }
  void Lost() { ++tally.failures; }
};

class Load {
 public:
  // The loops are held by pointer because an io_context cannot be moved and the clients keep
  // references to their loop.
  explicit Load(int threads) {
    for (int i = 0; i < threads; ++i) loops_.push_back(std::make_unique<ClientLoop>());
  }
  // The main thread sets this while the loops run, hence the atomic. It is never cleared, so each
  // phase needs a Load of its own.
  std::atomic<bool> over{false};
  // The loop of the next client, in turn.
  ClientLoop& NextLoop() { return *loops_[next_++ % loops_.size()]; }
  // Clients are created and started before this call; their completions wait in the loops until
  // the threads here begin to run them. The order at the end matters: over is set first so that
  // errors from then on are not counted as lost connections, then the loops stop, and after the
  // joins the tallies can be read without a lock.
  void RunFor(double seconds) {
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
    std::vector<std::thread> ts;
    for (auto& loop : loops_) {
      // The guard keeps a loop running even when all of its clients have dropped out, so that
      // run() does not return before stop().
      busy.push_back(asio::make_work_guard(loop->io));
      ts.emplace_back([&loop] { loop->io.run(); });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    over = true;
    // stop() leaves unfinished operations pending. Their handlers are destroyed with the
    // io_context, and those hold the last references to the clients.
    for (auto& loop : loops_) loop->io.stop();
    for (auto& t : ts) t.join();
  }
  // Every loop's tally in one.
  Tally Merged() {
    // The raw samples are joined, since a percentile of the whole cannot be worked out from
    // percentiles of the parts. Call this only after RunFor has joined the threads.
    Tally all;
    for (auto& loop : loops_) {
      for (int r = 0; r < kRoutes; ++r) {
        for (auto& [status, v] : loop->tally.millis[r])
          all.millis[r][status].insert(all.millis[r][status].end(), v.begin(), v.end());
        for (auto [status, n] : loop->tally.withoutRetryAfter[r]) all.withoutRetryAfter[r][status] += n;
      }
      all.failures += loop->tally.failures;
    }
    return all;
  }

 private:
  std::vector<std::unique_ptr<ClientLoop>> loops_;
  // A plain counter is enough, because clients are handed out on the main thread before the loops
  // run.
  std::size_t next_ = 0;
};

// An HTTP/1.1 answer at the front of `in`: its status, whether it says
// Retry-After, and its length with the body; 0 while it is incomplete.
struct Answer {
  std::size_t length = 0;
  int status = 0;
  bool retryAfter = false;
};
// The body's length comes from Content-Length alone, and an answer without it counts as having no
// body. For "HTTP/1.1 200 OK", "Content-Length: 5" and the body "hello", the blank line is found
// at 34, so the length is 34 + 4 + 5 = 43.
Answer CompleteAnswer(const std::string& in) {
  Answer a;
  const std::size_t end = in.find("\r\n\r\n");
  // Twelve characters are what "HTTP/1.1 200" takes, so the status read at offset 9 below is
  // within the head.
  if (end == std::string::npos || end < 12) return a;
  const std::string head = in.substr(0, end);
  std::string lower = head;
  // Header names may come in any case, so the search uses a lower-case copy. It has the same
  // length as the head, so a position found in one holds in the other.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t body = 0;
  if (const std::size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
    body = std::strtoul(head.c_str() + at + 17, nullptr, 10);
  if (in.size() < end + 4 + body) return a;
  a.length = end + 4 + body;
  a.status = std::atoi(head.c_str() + 9);
  a.retryAfter = lower.find("\r\nretry-after:") != std::string::npos;
  return a;
}

// A client has one operation under way at a time: connect, then write, read until the answer is
// complete, pause, and write again. Each handler holds a shared_ptr to the client, so it lives
// exactly as long as something is pending and goes away when a handler returns without starting
// more. That is also why its buffers can be plain members without a lock.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  // The index seeds the generator, so clients differ from each other but each repeats its own
  // choices from run to run. The player decides the ticket and the user name.
  HttpClient(ClientLoop& loop, Load& load, int index, int player, const int* weights)
      : socket_(loop.io), pause_(loop.io), loop_(loop), load_(load), player_(player), rng_(index) {
    std::copy(weights, weights + kHttpRoutes, weights_);
    bearer_ = "Authorization: Bearer " + TicketOf(player_) + "\r\n";
  }
  void Start(const tcp::endpoint& server, asio::ip::address_v4 source);

 private:
  void Next();
  void Read();
  // Errors that arrive once the phase is over come from shutting down and are not counted.
  void Lost() { load_.over ? void() : loop_.Lost(); }
  // Draws r below the total weight and subtracts the weights in turn until it goes below zero.
  // With 80,5,13,2 and r = 83, the first step leaves 3 and the second -2, so a deep read is
  // chosen. A weight of 0 is never chosen. The total must be positive, which Parse ensures for
  // --mix.
  Route Pick() {
    int total = 0;
    for (int w : weights_) total += w;
    int r = static_cast<int>(rng_() % static_cast<unsigned>(total));
    for (int k = 0; k < kHttpRoutes; ++k)
      if ((r -= weights_[k]) < 0) return static_cast<Route>(k);
    return kTop10;
  }

  // After an answer, the next request after a player's pause (--think).
  void Pause();

  tcp::socket socket_;
  asio::steady_timer pause_;
  ClientLoop& loop_;
  Load& load_;
  int player_;
  int weights_[kHttpRoutes];
  std::mt19937 rng_;
  std::string bearer_;
  // Both must be members: an asynchronous write needs out_ unchanged until it completes, and in_
  // gathers an answer that arrives in several pieces.
  std::string out_, in_;
  char chunk_[8192];
  Route route_ = kTop10;
  Clock::time_point sent_;
  // It is raised before each use, so a client's first best time is -998 and each later one is
  // higher, whichever board it goes to. A submission thus improves on both the seeded score and
  // the client's earlier ones.
  int best_ = -999;
};

// Binding to port 0 lets the system pick the port while the source address stays the client's own.
// A client that cannot bind or connect is counted as lost and is not tried again.
void HttpClient::Start(const tcp::endpoint& server, asio::ip::address_v4 source) {
  beast::error_code ec;
  socket_.open(tcp::v4(), ec);
  socket_.set_option(asio::socket_base::reuse_address(true), ec);
  socket_.bind(tcp::endpoint(source, 0), ec);
  if (ec) return loop_.Lost();
  socket_.async_connect(server, [self = shared_from_this()](beast::error_code ec) {
    if (ec) return self->loop_.Lost();
    // Without this, Nagle's algorithm could hold back small writes and the delay would show up in
    // the latencies.
    self->socket_.set_option(tcp::no_delay(true), ec);
    self->Next();
  });
}

void HttpClient::Pause() {
  // With no pause the next request starts directly. The stack does not grow from this, because
  // Next only starts an asynchronous write and returns.
  if (g_thinkMs <= 0) return Next();
  // Spread evenly around the pause, so the clients do not ask in step.
  const auto ms = static_cast<long>(g_thinkMs * (0.5 + static_cast<double>(rng_() % 1000) / 1000.0));
  // The factor runs from 0.5 to 1.499, so --think 200 waits between 100 and 299 ms.
  pause_.expires_after(std::chrono::milliseconds(ms));
  pause_.async_wait([self = shared_from_this()](beast::error_code) { self->Next(); });
}

void HttpClient::Next() {
  if (load_.over) return;
  route_ = Pick();
  const char* target = "/v1/leaderboard";
  std::string body;
  switch (route_) {
    case kTop10:
      body = R"({"statistic":")" + LevelOf(static_cast<int>(rng_() % 1000)) + R"(","start":0,"max":10})";
      break;
    // Deep reads go to level1 only. Every board has at least 20000 / g_levels entries and the
    // start stays below 10000 / g_levels, so the ten rows asked for exist: with 4 levels, starts
    // reach 2499 on a board of at least 5000.
    case kDeep:
      body =
          R"({"statistic":"level1","start":)" + std::to_string(rng_() % (10000 / g_levels)) + R"(,"max":10})";
      break;
    case kBest:
      target = "/v1/statistics";
      body = R"({"statistics":[{"name":")" + LevelOf(static_cast<int>(rng_() % 1000)) + R"(","value":)" +
             std::to_string(++best_) + "}]}";
      break;
    case kPage:
      target = "/level/1";
      break;
    // Only sign-in gets here, since Pick returns HTTP routes alone. The password has to be the one
    // Seed hashed.
    default:
      target = "/v1/login";
      body = R"({"username":")" + UserOf(player_) + R"(","password":"secret1"})";
      break;
  }
  out_ = route_ == kPage ? "GET " : "POST ";
  out_ += target;
  out_ += " HTTP/1.1\r\nHost: bench\r\n";
  if (route_ != kPage)
    out_ += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  // Best times and board reads carry the player's ticket. A sign-in proves itself by password, and
  // the page is fetched as an anonymous visitor would.
  if (route_ != kLogin && route_ != kPage) out_ += bearer_;
  out_ += "\r\n";
  out_ += body;
  // The clock starts before the write, so a latency covers sending, the server's work and
  // receiving the whole body.
  sent_ = Clock::now();
  asio::async_write(socket_, asio::buffer(out_),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) return self->Lost();
                      self->Read();
                    });
}

void HttpClient::Read() {
  socket_.async_read_some(
      asio::buffer(chunk_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
        // A connection the server closes ends this client for the rest of the phase; it does not
        // reconnect, so fewer clients go on asking.
        if (ec) return self->Lost();
        self->in_.append(self->chunk_, n);
        const Answer a = CompleteAnswer(self->in_);
        if (a.length == 0) return self->Read();
        // Only the finished answer is removed, so the next one starts at the front of in_.
        self->in_.erase(0, a.length);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - self->sent_).count();
        self->loop_.Record(self->route_, ms, a.status, a.retryAfter);
        self->Pause();
      });
}

// A client that sends a request head one byte at a time, forever.
class SlowClient : public std::enable_shared_from_this<SlowClient> {
 public:
  // It has no tally: these clients are there to burden the server, and the effect shows in the
  // figures of the readers beside them.
  SlowClient(ClientLoop& loop, Load& load) : socket_(loop.io), timer_(loop.io), load_(load) {}
  void Start(const tcp::endpoint& server) {
    socket_.async_connect(server, [self = shared_from_this(), server](beast::error_code ec) {
      if (ec) return;
      self->Drip();
    });
  }

 private:
  void Drip() {
    if (load_.over) return;
    // No blank line ever follows, so the head cannot be completed. At one byte each half second,
    // the 31 bytes of the request line alone take about 15 seconds, longer than the 10 that main
    // passes as --request-timeout.
    static const std::string head = "POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nX-Pad: ";
    const char byte = at_ < head.size() ? head[at_] : 'a';
    ++at_;
    asio::async_write(socket_, asio::buffer(&byte, 1),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) return;  // the server cut it off (its deadline)
                        self->timer_.expires_after(std::chrono::milliseconds(500));
                        self->timer_.async_wait([self](beast::error_code) { self->Drip(); });
                      });
  }
  tcp::socket socket_;
  asio::steady_timer timer_;
  Load& load_;
  std::size_t at_ = 0;
};

// RESP: the length of the complete reply at the front of `b`, 0 if partial.
std::size_t CompleteReply(const std::string& b, std::size_t at = 0) {
  // The result is an offset from the start of b, not from at; for the outermost call, where at is
  // 0, the two are the same. An array is followed by calling this again from the end of each
  // element.
  const std::size_t eol = b.find("\r\n", at);
  if (eol == std::string::npos) return 0;
  const char kind = b[at];
  const long n = std::atol(b.c_str() + at + 1);
  std::size_t end = eol + 2;
  // A bulk string needs its n bytes and a closing CRLF: "$2", CRLF, "u1", CRLF is complete at 8
  // bytes. A negative length is the null string, which ends with its first line.
  if (kind == '$') return n < 0 ? end : (b.size() >= end + n + 2 ? end + n + 2 : 0);
  // Simple strings, errors and integers consist of a single line.
  if (kind != '*') return end;
  for (long i = 0; i < n; ++i)
    if ((end = CompleteReply(b, end)) == 0) return 0;
  return end;
}

class RedisClient : public std::enable_shared_from_this<RedisClient> {
 public:
  RedisClient(ClientLoop& loop, Load& load) : socket_(loop.io), loop_(loop), load_(load) {}
  void Start(const tcp::endpoint& server) {
    socket_.async_connect(server, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->loop_.Lost();
      self->socket_.set_option(tcp::no_delay(true), ec);
      self->Next();
    });
  }

 private:
  void Next() {
    if (load_.over) return;
    // Ranks 0 to 9 are ten rows, as many as an HTTP top-ten read asks for. The number before each
    // word is its length in bytes. The string is static, so all clients can write from it at the
    // same time.
    static const std::string command =
        "*5\r\n$9\r\nZREVRANGE\r\n$5\r\nboard\r\n$1\r\n0\r\n$1\r\n9\r\n$10\r\nWITHSCORES\r\n";
    sent_ = Clock::now();
    asio::async_write(socket_, asio::buffer(command),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) return self->loop_.Lost();
                        // There is one request at a time, so whatever is left is the previous
                        // reply and can be dropped.
                        self->in_.clear();
                        self->Read();
                      });
  }
  void Read() {
    socket_.async_read_some(
        asio::buffer(chunk_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
          if (ec) return self->load_.over ? void() : self->loop_.Lost();
          self->in_.append(self->chunk_, n);
          if (CompleteReply(self->in_) == 0) return self->Read();
          // Redis has no status codes; 200 makes Report list the row under the plain route name.
          self->loop_.Record(
              kRedis, std::chrono::duration<double, std::milli>(Clock::now() - self->sent_).count(), 200);
          self->Next();
        });
  }
  tcp::socket socket_;
  ClientLoop& loop_;
  Load& load_;
  char chunk_[4096];
  std::string in_;
  Clock::time_point sent_;
};

// ---- Phases ---------------------------------------------------------------

double Percentile(std::vector<float>& v, double p) {
  if (v.empty()) return 0;
  // For 8 values and p = 0.5, k is 4, the fifth smallest. The minimum keeps k in range when p is
  // 1.
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  // This puts only the k-th value in its place, which is cheaper than a full sort. It reorders v
  // but keeps its values, so another percentile can be taken from it afterwards.
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

// The first number in the file is the one-minute average for the whole machine, which shows
// whether other work disturbed the figures.
double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// Covers all threads of this program but not the server, so a high figure hints that the bench
// itself limits the throughput.
double OwnCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What an answer other than 200 means here.
std::string Meaning(Route r, int status, int withoutRetryAfter) {
  std::string m;
  if (status == 503)
    m = r == kLogin ? "refused at once, the hashing pool's queue full (back-pressure)"
                    : "refused at once, busy (back-pressure)";
  else if (status == 429)
    m = "over a limit";
  if (withoutRetryAfter > 0) m += "; " + std::to_string(withoutRetryAfter) + " without Retry-After";
  return m;
}

// CPU seconds divided by elapsed seconds give the cores kept busy: 10 CPU seconds in a 5-second
// phase are 2.00 cores. The total of answers per CPU-second includes refusals.
void Report(const char* phase, Tally& t, double seconds, double cpu, double clientCpu) {
  std::printf("\n== %s (%.1f s, server CPU %.2f s = %.2f cores; clients %.2f cores; load %.1f)\n", phase,
              seconds, cpu, cpu / seconds, clientCpu / seconds, LoadAverage());
  std::printf("  %-20s %9s %10s %9s %9s\n", "route", "answers", "per s", "p50 ms", "p99 ms");
  std::size_t all = 0;
  for (int r = 0; r < kRoutes; ++r)
    for (auto& [status, v] : t.millis[r]) {  // 200 first
      all += v.size();
      const std::string route =
          status == 200 ? kRouteNames[r] : std::string(kRouteNames[r]) + " " + std::to_string(status);
      const double rate = static_cast<double>(v.size()) / seconds;
      const double p50 = Percentile(v, 0.5), p99 = Percentile(v, 0.99);
      std::printf("  %-20s %9zu %10.0f %9.2f %9.2f  %s\n", route.c_str(), v.size(), rate, p50, p99,
                  Meaning(static_cast<Route>(r), status, t.withoutRetryAfter[r][status]).c_str());
    }
  if (cpu > 0) std::printf("  all answers per server CPU-second: %.0f\n", static_cast<double>(all) / cpu);
  if (t.failures) std::printf("  connections lost or refused: %d\n", t.failures);
  // Flushed per phase, so that results show up as they come even when the output goes to a pipe or
  // a file.
  std::fflush(stdout);
}

void HttpPhase(const char* name, const Child& server, const std::vector<Group>& groups, double seconds,
               int slowClients = 0) {
  Load load(g_clientThreads);
  const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port));
  // The index runs on across the groups, so each client of the phase has its own source address
  // and random sequence, while its player comes from the group.
  int index = 0;
  for (const Group& g : groups)
    for (int i = 0; i < g.clients; ++i, ++index) {
      auto c = std::make_shared<HttpClient>(load.NextLoop(), load, index, g.firstClient + i, g.weights);
      // Start needs the client to be owned by a shared_ptr already. Once c goes out of scope, the
      // pending connect keeps the client alive.
      c->Start(at, SourceOf(index, 0));
    }
  for (int i = 0; i < slowClients; ++i)
    std::make_shared<SlowClient>(load.NextLoop(), load)->Start(at);  // all from 127.0.0.1
  // Both readings are taken just before the loops run, so creating the clients does not count
  // towards their CPU figure.
  const double cpu0 = server.CpuSeconds(), own0 = OwnCpuSeconds();
  load.RunFor(seconds);
  Tally tally = load.Merged();
  Report(name, tally, seconds, server.CpuSeconds() - cpu0, OwnCpuSeconds() - own0);
}

void RedisPhase(const Child& redis, int clients, double seconds) {
  Load load(g_clientThreads);
  const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(redis.port));
  for (int i = 0; i < clients; ++i) std::make_shared<RedisClient>(load.NextLoop(), load)->Start(at);
  const double cpu0 = redis.CpuSeconds(), own0 = OwnCpuSeconds();
  load.RunFor(seconds);
  Tally tally = load.Merged();
  Report("redis-server ZREVRANGE board 0 9 WITHSCORES", tally, seconds, redis.CpuSeconds() - cpu0,
         OwnCpuSeconds() - own0);
}

// Connects one by one with blocking calls, so the io_context is never run. The sockets stay in the
// vector until the memory has been printed. The growth divided by the connections is the cost of
// each: 100 MiB more for 10,000 is about 10 KiB.
void IdlePhase(const Child& server, int connections) {
  asio::io_context io;
  const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port));
  const double before = server.RssMiB();
  std::vector<std::unique_ptr<tcp::socket>> sockets;
  int failed = 0;
  for (int i = 0; i < connections; ++i) {
    auto s = std::make_unique<tcp::socket>(io);
    beast::error_code ec;
    s->open(tcp::v4(), ec);
    // The base 100000 lies above every index HttpPhase uses, so idle connections do not share an
    // address with its clients.
    s->bind(tcp::endpoint(SourceOf(i, 100000), 0), ec);
    s->connect(at, ec);
    if (ec) ++failed;
    sockets.push_back(std::move(s));
  }
  // Gives the server time to accept what the kernel has already connected on its behalf.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::printf(
      "\n== %d idle keep-alive connections: server RSS %.1f MiB (%.1f MiB before), %d not connected\n",
      connections, server.RssMiB(), before, failed);
}

// Parse searches this text to recognise options, so each must stand here with two spaces before
// its name and one after. An option missing here is rejected as unknown even if Parse has a branch
// for it.
const char* const kUsage =
    "Usage: bench_backend_load [options]\n"
    "  --clients N         keep-alive clients, each from its own 127.x address (default 1000, at most "
    "19000)\n"
    "  --seconds S         length of each phase (default 5)\n"
    "  --entries N         board entries seeded (default 200000, at least 20000)\n"
    "  --idle N            idle connections held in the idle phase (default 10000)\n"
    "  --slow N            slow-header connections in the slow phase (default 1000)\n"
    "  --mix T,D,B,S       the mix's shares of top-10 reads, deep reads, best times, sign-ins\n"
    "                      (default 80,5,13,2)\n"
    "  --levels N          boards the entries, reads and best times spread over (default 1, at most 100)\n"
    "  --think MS          a client's pause between an answer and its next request (default 0)\n"
    "  --threads N         the server's connection threads (default: the server's own)\n"
    "  --client-threads N  threads the bench's clients run on (default 4)\n"
    "  --server PATH       another build of motocross-server (default: the one beside this program)\n"
    "  --phases LIST       some of top10,mix,page,best,signin,slow,idle,redis (default: all)\n";

// Status 2 marks a wrong command line; failures later in the run give 1.
[[noreturn]] void BadArgument(const std::string& why) {
  std::fprintf(stderr, "bench_backend_load: %s (see --help)\n", why.c_str());
  std::exit(2);
}

// The whole text as a number in [low, high], or a clear exit.
double Number(const std::string& option, const char* text, double low, double high) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Rejects text without a number, text after one ("12x") and values out of range. The range test
  // is written as a negation so that "nan", for which every comparison is false, is refused too.
  if (end == text || *end != '\0' || !(v >= low && v <= high))
    BadArgument(option + " needs a number from " + std::to_string(static_cast<long>(low)) + " to " +
                std::to_string(static_cast<long>(high)) + ", not '" + text + "'");
  return v;
}

void CheckPhases(const std::string& list) {
  const std::string known = ",top10,mix,page,best,signin,slow,idle,redis,";
  std::stringstream in(list);
  // An empty item between two commas is an error, but an empty list yields no items at all and so
  // passes, running no phase.
  for (std::string phase; std::getline(in, phase, ',');)
    if (phase.empty() || known.find("," + phase + ",") == std::string::npos)
      BadArgument("--phases has no phase '" + phase + "'");
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // Every option is listed in the usage, as "  --name VALUE".
    if (a.rfind("--", 0) != 0 || std::string(kUsage).find("  " + a + " ") == std::string::npos)
      BadArgument("unknown option '" + a + "'");
    if (i + 1 >= argc) BadArgument(a + " needs a value");
    const char* v = argv[++i];
    if (a == "--mix") {
      // The extra %c catches trailing text: "80,5,13,2" converts four items, while "80,5,13,2x"
      // converts five and is refused.
      char tail = 0;
      if (std::sscanf(v, "%d,%d,%d,%d%c", &o.mix[0], &o.mix[1], &o.mix[2], &o.mix[3], &tail) != 4 ||
          *std::min_element(o.mix, o.mix + 4) < 0 || o.mix[0] + o.mix[1] + o.mix[2] + o.mix[3] <= 0)
        BadArgument("--mix needs TOP,DEEP,BEST,SIGNIN (whole per cents, not all 0), not '" + std::string(v) +
                    "'");
    } else if (a == "--clients") {
      // Whole-number options pass through a double and lose any fraction, so 10.5 clients are 10.
      o.clients = static_cast<int>(Number(a, v, 1, 19000));
    } else if (a == "--seconds") {
      o.seconds = Number(a, v, 0.1, 600);
    } else if (a == "--entries") {
      o.entries = static_cast<int>(Number(a, v, 20000, 10000000));
    } else if (a == "--idle") {
      o.idle = static_cast<int>(Number(a, v, 0, 60000));
    } else if (a == "--slow") {
      o.slow = static_cast<int>(Number(a, v, 0, 10000));
    } else if (a == "--think") {
      o.thinkMs = Number(a, v, 0, 60000);
    } else if (a == "--levels") {
      o.levels = static_cast<int>(Number(a, v, 1, 100));
    } else if (a == "--threads") {
      o.threads = static_cast<int>(Number(a, v, 1, 256));
    } else if (a == "--client-threads") {
      o.clientThreads = static_cast<int>(Number(a, v, 1, 64));
    } else if (a == "--server") {
      o.server = v;
      // Checked here so that a wrong path is reported before the time spent seeding.
      if (access(v, X_OK) != 0) BadArgument("--server " + o.server + " is not a program here");
    } else if (a == "--phases") {
      o.phases = v;
      CheckPhases(o.phases);
    }
  }
  return o;
}

std::string Beside(const char* self, const std::string& name) {
  const std::string path = self;
  // A path without a slash makes rfind return npos, and adding 1 wraps to 0, so the bare name
  // results. "build/bench_backend_load" gives "build/" plus the name.
  return path.substr(0, path.rfind('/') + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  // These must be set before Seed, which already uses LevelOf to spread the entries.
  g_levels = o.levels;
  g_thinkMs = o.thinkMs;
  g_clientThreads = o.clientThreads;
  // Writing to a connection the server has closed then returns an error to the client's handler
  // and does not kill the bench.
  signal(SIGPIPE, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // Thousands of sockets can exceed the usual soft limit on open files. It is raised before the
  // server is spawned because a child inherits it and needs a descriptor for each connection as
  // well.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);

  // Declared before the server, so on return it is destroyed after the server has been stopped and
  // no longer uses the files in it.
  moto::test::TempDir dir;
  const std::string file = dir.File("load.db");
  const auto seedStart = Clock::now();
  Seed(file, o.entries);
  std::printf("seeded %d board entries on %d level(s) in %.1f s; %d clients, %.1f s a phase, %u cores\n",
              o.entries, o.levels, std::chrono::duration<double>(Clock::now() - seedStart).count(), o.clients,
              o.seconds, std::thread::hardware_concurrency());
  std::fflush(stdout);

  // Every client has an address of its own, so the per-address limit is the
  // one a player meets; it is raised only because a bench client asks far
  // more often than a player.
  std::vector<std::string> args = {o.server.empty() ? Beside(argv[0], "motocross-server") : o.server,
                                   "--listen",
                                   "127.0.0.1:0",
                                   "--db",
                                   "sqlite:" + file,
                                   "--title",
                                   kTitle,
                                   "--requests-per-minute",
                                   "1000000000",
                                   "--request-timeout",
                                   "10"};
  if (o.threads > 0) args.insert(args.end(), {"--threads", std::to_string(o.threads)});
  // The server listens on port 0, so the system picks a free port, and Spawn reads it from the
  // address the server prints.
  auto server = Spawn(args, "127.0.0.1:");
  if (!server || server->port == 0) {
    std::fprintf(stderr, "bench_backend_load: motocross-server did not start\n");
    return 1;
  }
  const int n = o.clients;
  if (o.Runs("top10")) HttpPhase("top-10 reads", *server, {{n, {1, 0, 0, 0}, 0}}, o.seconds);
  const std::string mix = "mix: " + std::to_string(o.mix[0]) + "% top-10, " + std::to_string(o.mix[1]) +
                          "% deep, " + std::to_string(o.mix[2]) + "% best times, " +
                          std::to_string(o.mix[3]) + "% sign-ins";
  if (o.Runs("mix"))
    HttpPhase(mix.c_str(), *server, {{n, {o.mix[0], o.mix[1], o.mix[2], o.mix[3]}, 0}}, o.seconds);
  if (o.Runs("page"))
    HttpPhase("the web page GET /level/1 (cached five seconds)", *server, {{n, {0, 0, 0, 0, 1}, 0}},
              o.seconds);
  if (o.Runs("best"))
    HttpPhase("best times alone (group commit, synchronous=FULL)", *server, {{n, {0, 0, 1, 0}, 0}},
              o.seconds);
  // The sizes here are fixed and do not follow --clients. Players 0 to 199 sign in while 1000 to
  // 1099 read, so the readers' latency shows what the hashing costs others.
  if (o.Runs("signin"))
    HttpPhase("sign-ins saturating the hashing pool, beside top-10 reads", *server,
              {{200, {0, 0, 0, 1}, 0}, {100, {1, 0, 0, 0}, 1000}}, o.seconds);
  if (o.Runs("slow"))
    HttpPhase("slow-header clients from one address, beside top-10 reads from others", *server,
              {{200, {1, 0, 0, 0}, 2000}}, o.seconds, o.slow);
  if (o.Runs("idle")) IdlePhase(*server, o.idle);
  // Stops the server and waits for it, so that it does not compete with redis for the CPU.
  server.reset();

  // The empty branch keeps a phase that was not asked for from being reported as not installed.
  if (!o.Runs("redis")) {
  } else if (access("/usr/bin/redis-server", X_OK) == 0) {
    // Redis is told its port, and deriving it from the process id (20000 to 39999) makes it
    // unlikely that two benches running together choose the same one.
    const int port = 20000 + getpid() % 20000;
    auto redis = Spawn({"/usr/bin/redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1",
                        "--save", "", "--appendonly", "no", "--daemonize", "no", "--loglevel", "warning",
                        "--dir", dir.path(), "--maxclients", "20000"},
                       "");
    redis->port = port;
    asio::io_context io;
    tcp::socket s(io);
    // Redis needs a moment before it listens. Up to 200 tries 10 ms apart give it about two
    // seconds, and the socket is closed after a failure so that the next connect opens a fresh
    // one.
    for (int i = 0; i < 200; ++i) {
      beast::error_code ec;
      s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
      if (!ec) break;
      s.close();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The same board: o.entries members, 1,000 to a command.
    std::mt19937 rng(7);
    for (int i = 0; i < o.entries; i += 1000) {
      // The command has 2002 parts: ZADD, the key and 1,000 pairs of score and member. All entries
      // go to one board, whatever --levels says.
      std::string words = "*" + std::to_string(2 + 2 * 1000) + "\r\n$4\r\nZADD\r\n$5\r\nboard\r\n";
      for (int k = i; k < i + 1000; ++k) {
        const std::string score = std::to_string(-1000 - static_cast<int>(rng() % 99000)), member = UserOf(k);
        words += "$" + std::to_string(score.size()) + "\r\n" + score + "\r\n$" +
                 std::to_string(member.size()) + "\r\n" + member + "\r\n";
      }
      asio::write(s, asio::buffer(words));
      std::string reply;
      char c;
      // ZADD answers with one line. Waiting for its end before sending more keeps replies from
      // piling up, and shows that the last batch is in before the phase starts.
      while (reply.size() < 2 || reply.substr(reply.size() - 2) != "\r\n") {
        asio::read(s, asio::buffer(&c, 1));
        reply += c;
      }
    }
    RedisPhase(*redis, n, o.seconds);
  } else {
    std::printf("\nredis-server is not installed: no comparison\n");
  }
  return 0;
}
