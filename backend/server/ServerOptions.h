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
  int failedLoginsPerWindow = 10;  // per account and per client address
  double failedLoginWindowSeconds = 15 * 60;
  // Behind a load balancer every request comes from the balancer: the
  // limits then key on the last address it appends to this header. Empty =
  // the connection's own address (a header a client could forge is ignored).
  std::string clientAddressHeader;
};

struct ServerOptions {
  enum class Mode { Serve, SetStatistic, Ban, Unban, Help };
  Mode mode = Mode::Serve;
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  int port = 8080;                 // 0 = any free port, printed at start
  std::string database;
  std::string titleId;
  ServerLimits limits;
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
