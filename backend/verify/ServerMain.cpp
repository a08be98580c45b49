// motocross-server: the game's back-end over HTTP, or one operator command
// against its database. See --help. Submitted runs are ridden again with
// the game's own simulation (GameRunJudge) before their times count.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "backend/core/OpenStorage.h"
#include "backend/core/ServiceCore.h"
#include "backend/server/HttpApi.h"
#include "backend/server/HttpServer.h"
#include "backend/server/ServerOptions.h"
#include "backend/verify/GameRunJudge.h"

namespace {

using namespace moto::backend;

void PrintError(const ServiceError& e) {
  std::fprintf(stderr, "motocross-server: %s", e.message.c_str());
  for (const auto& [name, reasons] : e.details)
    for (const auto& reason : reasons) std::fprintf(stderr, " %s: %s", name.c_str(), reason.c_str());
  std::fputc('\n', stderr);
}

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

// Every client holds a descriptor: take all the system allows (the soft
// limit is often 1,024) and say how many that is.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  std::fprintf(stderr, "motocross-server: open files limit %llu\n",
               static_cast<unsigned long long>(limit.rlim_cur));
}

HttpServerSettings ConnectionSettings(const ServerLimits& l) {
  HttpServerSettings s;
  s.threads = l.connectionThreads;
  s.requestSeconds = l.requestSeconds;
  s.idleSeconds = l.idleSeconds;
  s.maxConnections = l.maxConnections;
  s.maxBodyBytes = l.maxBodyBytes;
  return s;
}

// SIGINT and SIGTERM, blocked in every thread from the start of main() so
// that only sigwait() takes them: a thread started before they were blocked
// (a store's writer) would otherwise be the one they are delivered to.
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

int Serve(const ServerOptions& o, ServiceCore& core) {
  RaiseDescriptorLimit();

  WebPagesSettings pages;
  if (!o.levelsDir.empty()) pages.levelNames = WebPages::LevelNamesFrom(o.levelsDir);
  HttpApi api(core, o.limits, pages);
  HttpServer server(
      ConnectionSettings(o.limits),
      [&api](const HttpRequest& r, HttpServer::Reply reply, HttpServer::ClientGone gone) {
        api.Handle(r, reply, gone);
      },
      [&api](int status) { return api.Refusal(status); });
  std::string error;
  const int port = server.Listen(o.host, o.port, error);
  if (port < 0) {
    std::fprintf(stderr, "motocross-server: cannot listen on %s:%d (%s)\n", o.host.c_str(), o.port,
                 error.c_str());
    return 2;
  }
  if (!IsLoopback(o.host))
    std::fprintf(stderr,
                 "motocross-server: serving plain HTTP beyond this machine; put TLS in front of it\n");
  std::printf("motocross-server: listening on %s:%d (title %s, database %s)\n", o.host.c_str(), port,
              o.titleId.c_str(), RedactAddress(o.database).c_str());
  std::fflush(stdout);

  // A stop signal ends the server from a thread of its own (not from a
  // handler): the work under way finishes and its answers go out while the
  // connections are still served, then the connections stop.
  std::thread stopper([&] {
    const sigset_t stopSignals = StopSignals();
    int signal = 0;
    sigwait(&stopSignals, &signal);
    api.Shutdown();
    server.Stop();
  });
  server.Run();
  pthread_kill(stopper.native_handle(), SIGTERM);  // when Run() ended otherwise
  stopper.join();
  api.Shutdown();  // no pool thread may answer into the server once it is gone
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const sigset_t stopSignals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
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
  settings.hashing.opsLimit = static_cast<unsigned long long>(o.hashCost.passes);
  settings.hashing.memLimitBytes = static_cast<std::size_t>(o.hashCost.memoryMiB) * 1024 * 1024;
  settings.hashing.concurrentHashes = SignInHashes(o.limits);
  if (o.mode == ServerOptions::Mode::Serve) {
    settings.runJudge = std::make_shared<GameRunJudge>();
    settings.runCpuSeconds = o.limits.runCpuSeconds;
  }
  ServiceCore core(storage, settings);
  if (o.mode == ServerOptions::Mode::Serve) return Serve(o, core);
  // A one-off command ends at the first signal, as any command does.
  pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
  return RunOperatorCommand(o, core);
}
