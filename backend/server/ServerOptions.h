// motocross-server's command line: where it listens, which database, which
// title, its limits, and the operator's one-off commands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace moto::backend {

struct ServerLimits {
  std::size_t maxBodyBytes = 64 * 1024;
  int requestsPerMinute = 600;     // per client address
  int failedLoginsPerWindow = 10;  // per (account, address); 3x per address
  double failedLoginWindowSeconds = 15 * 60;
  // Behind a load balancer every request comes from the balancer: the
  // limits then key on the last address it appends to this header. Empty =
  // the connection's own address (a header a client could forge is ignored).
  std::string clientAddressHeader;
  // Connections (HttpServerSettings has what each means).
  int connectionThreads = 0;  // event loops serving connections (0: the default)
  int requestSeconds = 10;
  int idleSeconds = 30;
  int maxConnections = 20000;
  // Sign-ins: passwords hashed at once (0 = a quarter of the cores; memory: this times
  // the hash's) and how many sign-ins may wait.
  int signInThreads = 0;
  std::size_t signInQueue = 256;
  // Submitted runs: ridden one at a time on a thread of their own, at most
  // this many waiting (beyond: 503), each given this much CPU time.
  std::size_t runQueue = 8;
  double runCpuSeconds = 10.0;
};

// Argon2id cost of new password hashes (PasswordHashSettings).
struct HashCost {
  int memoryMiB = 19;
  int passes = 2;
};

// Passwords hashed at once.
int SignInHashes(const ServerLimits& limits);

struct ServerOptions {
  enum class Mode { Serve, SetStatistic, Ban, Unban, Help };
  Mode mode = Mode::Serve;
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  int port = 8080;                 // 0 = any free port, printed at start
  std::string database;
  std::string titleId;
  ServerLimits limits;
  HashCost hashCost;
  std::string levelsDir;  // --levels DIR: the career level files, for the pages' level names
  // --set-statistic NAME VALUE --player ID, --ban-player ID
  std::string statistic;
  int value = 0;
  std::string playerId;
  std::string username;  // --username NAME instead of --player ID
};

struct ServerParse {
  ServerOptions options;
  std::string error;  // one line; "" when fine
};

ServerParse ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace moto::backend
