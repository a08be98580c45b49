// motocross-server: the game's back-end over HTTP, or one operator command
// against its database. See --help.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "backend/core/OpenStorage.h"
#include "backend/core/ServiceCore.h"
#include "backend/server/HttpApi.h"
#include "backend/server/ServerOptions.h"

namespace {

using namespace moto::backend;

// Prints the whole error on one line of stderr: the message, then "name: reason" for each reason
// of each refused parameter.
void PrintError(const ServiceError& e) {
  std::fprintf(stderr, "motocross-server: %s", e.message.c_str());
  for (const auto& [name, reasons] : e.details)
    for (const auto& reason : reasons) std::fprintf(stderr, " %s: %s", name.c_str(), reason.c_str());
  std::fputc('\n', stderr);
}

// Takes the options by value because a username, when given, is looked up and its id replaces
// playerId in this copy. A failed lookup returns before anything is changed. Returns 1 when the
// service refuses.
int RunOperatorCommand(ServerOptions o, ServiceCore& core) {
  if (!o.username.empty()) {
    Result<std::string> id = core.FindPlayerId(o.username);
    if (!id.ok()) {
      PrintError(id.error());
      return 1;
    }
    o.playerId = id.value();
  }
  using Mode = ServerOptions::Mode;
  // Only SetStatistic is told apart here; of the other modes, Ban bans and the rest unban. So
  // main() has to deal with Help and Serve before calling this.
  const Result<Empty> r = o.mode == Mode::SetStatistic ? core.SetStatistic(o.playerId, o.statistic, o.value)
                                                       : core.SetBanned(o.playerId, o.mode == Mode::Ban);
  if (!r.ok()) {
    PrintError(r.error());
    return 1;
  }
  if (o.mode == Mode::SetStatistic)
    std::printf("%s of player %s is now %d\n", o.statistic.c_str(), o.playerId.c_str(), o.value);
  else
    std::printf("player %s is %s\n", o.playerId.c_str(), o.mode == Mode::Ban ? "banned" : "unbanned");
  return 0;
}

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

int Serve(const ServerOptions& o, ServiceCore& core) {
  // SIGINT/SIGTERM end the server from a thread of its own: stopping it
  // from a signal handler would not be safe.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads started after this inherit the mask, and sigwait() in the stopper needs these signals
  // blocked to receive them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  server.set_keep_alive_max_count(100);
  HttpApi api(core, o.limits);
  api.Mount(server);

  // Port 0 lets the system pick a free port, which is returned; a fixed port such as 8080 gives
  // 8080 or, when the bind fails, -1. Binding apart from listening makes the real port known for
  // the line printed below.
  const int port =
      o.port == 0 ? server.bind_to_any_port(o.host) : (server.bind_to_port(o.host, o.port) ? o.port : -1);
  if (port < 0) {
    std::fprintf(stderr, "motocross-server: cannot listen on %s:%d\n", o.host.c_str(), o.port);
    return 2;
  }
  if (!IsLoopback(o.host))
    std::fprintf(stderr,
                 "motocross-server: serving plain HTTP beyond this machine; put TLS in front of it\n");
  std::printf("motocross-server: listening on %s:%d (title %s, database %s)\n", o.host.c_str(), port,
              o.titleId.c_str(), RedactAddress(o.database).c_str());
  // Output to a pipe or file is buffered, so without this a script waiting for the line would not
  // see it while the server runs.
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  });
  const bool ok = server.listen_after_bind();
  if (stopper.joinable()) {
    // If listening ended without a signal, the stopper still sits in sigwait(). This wakes it so
    // that join() can return.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  return ok ? 0 : 1;
}

}  // namespace

// Exit codes: 2 for bad options, a database that does not open or an address that cannot be bound;
// 1 for a refused command or a failed listen; 0 otherwise.
int main(int argc, char** argv) {
  const ServerParse parsed = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "motocross-server: %s\n", parsed.error.c_str());
    return 2;
  }
  const ServerOptions& o = parsed.options;
  if (o.mode == ServerOptions::Mode::Help) {
    std::fputs(ServerUsage().c_str(), stdout);
    return 0;
  }
  std::shared_ptr<Storage> storage;
  try {
    storage = OpenStorage(o.database);
  } catch (const StorageError& e) {
    std::fprintf(stderr, "motocross-server: %s\n", e.what());
    return 2;
  }
  ServiceSettings settings;
  settings.titleId = o.titleId;
  ServiceCore core(storage, settings);
  if (o.mode == ServerOptions::Mode::Serve) return Serve(o, core);
  return RunOperatorCommand(o, core);
}
