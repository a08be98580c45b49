/*
 * Turns the command line into a ServerOptions or a one-line error. ParseServerOptions walks the
 * arguments and hands each option to Apply, which moves the shared index past the values it
 * consumes and writes straight into the options. The first error ends the walk, so the options
 * beside a non-empty error are only partly filled and not meant for use. Checks that span several
 * options wait until the walk is over, because options may come in any order. SignInHashes later
 * settles the thread count that a zero leaves open.
 */
#include "backend/server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "backend/core/OpenStorage.h"
#include "backend/core/ShippedTitle.h"

namespace moto::backend {

namespace {

// Accepts the text only when the number uses up all of it: "80x" stops at the x, so ptr is not end
// and the result is false. from_chars skips no blanks and takes no leading plus, and a number too
// large for T comes back as an error instead of wrapping.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // from_chars needs no terminating zero, only this end pointer.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. Host and port are stored only once both have passed.
std::string ParseListen(const std::string& v, ServerOptions& o) {
  const std::size_t colon = v.rfind(':');
  // Starts out of range, so a port that was never parsed cannot pass for a valid one.
  int port = -1;
  // The colon tests come first, so the text after the colon is parsed only when there is a colon
  // with a host before it.
  if (colon == std::string::npos || colon == 0 || !ParseNumber(v.substr(colon + 1), port) || port < 0 ||
      port > 65535)
    return "--listen needs HOST:PORT (port 0-65535), not '" + v + "'";
  o.host = v.substr(0, colon);
  // The brackets only set the address apart from the port and are not part of the host. The size
  // test leaves a bare "[]" as it is.
  if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
    o.host = o.host.substr(1, o.host.size() - 2);
  o.port = port;
  return "";
}

// Writes to out even when it refuses the number: "0" parses, is stored and then gives the error.
// Callers must therefore return the error, not carry on with the field.
std::string ParsePositive(const std::string& option, const std::string& v, int& out) {
  if (!ParseNumber(v, out) || out <= 0) return option + " needs a whole number above 0, not '" + v + "'";
  return "";
}

// Applies the option at args[i] (and its values); "" when fine.
std::string Apply(const std::vector<std::string>& args, std::size_t& i, ServerOptions& o) {
  const std::string& a = args[i];
  // Takes the next argument as a value and advances i onto it, so the caller's own ++i lands on
  // the next option. The argument is taken whatever it looks like, even with leading dashes.
  auto value = [&](std::string& out) -> bool {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
  };
  std::string v;
  if (a == "--help" || a == "-h") {
    o.mode = ServerOptions::Mode::Help;
    return "";
  }
  if (a == "--set-statistic") {
    std::string number;
    // The order of the two calls matters: the first takes NAME, the second VALUE. With
    // "--set-statistic level3 -4500" i moves on by two.
    if (!value(o.statistic) || !value(number)) return "--set-statistic needs NAME VALUE";
    if (!ParseNumber(number, o.value))
      return "--set-statistic needs a 32-bit whole number, not '" + number + "'";
    o.mode = ServerOptions::Mode::SetStatistic;
    return "";
  }
  // Tested before a value is taken, so a misspelt last option is reported as unknown, not as
  // lacking a value. A new option needs its name here and a branch below; with the name alone its
  // value would be swallowed without effect.
  const bool takesValue =
      a == "--listen" || a == "--db" || a == "--title" || a == "--player" || a == "--username" ||
      a == "--ban-player" || a == "--unban-player" || a == "--max-body" || a == "--requests-per-minute" ||
      a == "--failed-logins" || a == "--client-address-header" || a == "--request-timeout" ||
      a == "--idle-timeout" || a == "--max-connections" || a == "--threads" || a == "--sign-in-threads" ||
      a == "--sign-in-queue" || a == "--hash-memory" || a == "--hash-passes" || a == "--levels" ||
      a == "--run-queue" || a == "--run-cpu-seconds";
  if (!takesValue) return "unknown option '" + a + "' (see --help)";
  if (!value(v)) return a + " needs a value";
  if (a == "--listen") return ParseListen(v, o);
  if (a == "--db") {
    if (!IsStorageAddress(v))
      return "--db needs sqlite:FILE or postgresql://..., not '" + RedactAddress(v) + "'";
    o.database = v;
  } else if (a == "--title") {
    // The size counts bytes, so a title outside ASCII reaches the limit with fewer characters.
    if (v.empty() || v.size() > 64) return "--title needs an identifier of 1-64 characters";
    o.titleId = v;
  } else if (a == "--player") {
    o.playerId = v;
  } else if (a == "--username") {
    o.username = v;
  } else if (a == "--ban-player" || a == "--unban-player") {
    o.playerId = v;
    // One mode is kept, so of several operator commands on a line the last one decides.
    o.mode = a == "--ban-player" ? ServerOptions::Mode::Ban : ServerOptions::Mode::Unban;
  } else if (a == "--max-body") {
    // Parsed as an int first, which keeps zero and negative numbers from ever reaching the
    // unsigned field.
    int n = 0;
    if (auto e = ParsePositive(a, v, n); !e.empty()) return e;
    o.limits.maxBodyBytes = static_cast<std::size_t>(n);
  } else if (a == "--requests-per-minute") {
    return ParsePositive(a, v, o.limits.requestsPerMinute);
  } else if (a == "--failed-logins") {
    return ParsePositive(a, v, o.limits.failedLoginsPerWindow);
  } else if (a == "--request-timeout") {
    return ParsePositive(a, v, o.limits.requestSeconds);
  } else if (a == "--idle-timeout") {
    return ParsePositive(a, v, o.limits.idleSeconds);
  } else if (a == "--max-connections") {
    return ParsePositive(a, v, o.limits.maxConnections);
  } else if (a == "--threads") {
    if (auto e = ParsePositive(a, v, o.limits.connectionThreads); !e.empty()) return e;
    // The field already holds the number here; the error is what keeps it from being used.
    if (o.limits.connectionThreads > 256) return "--threads needs 1 to 256, not '" + v + "'";
  } else if (a == "--sign-in-threads") {
    return ParsePositive(a, v, o.limits.signInThreads);
  } else if (a == "--sign-in-queue") {
    int n = 0;
    if (auto e = ParsePositive(a, v, n); !e.empty()) return e;
    o.limits.signInQueue = static_cast<std::size_t>(n);
  } else if (a == "--hash-memory") {
    if (auto e = ParsePositive(a, v, o.hashCost.memoryMiB); !e.empty()) return e;
    if (o.hashCost.memoryMiB > 4096) return "--hash-memory needs MiB from 1 to 4096, not '" + v + "'";
  } else if (a == "--hash-passes") {
    if (auto e = ParsePositive(a, v, o.hashCost.passes); !e.empty()) return e;
    if (o.hashCost.passes > 64) return "--hash-passes needs 1 to 64, not '" + v + "'";
  } else if (a == "--run-queue") {
    int n = 0;
    if (auto e = ParsePositive(a, v, n); !e.empty()) return e;
    o.limits.runQueue = static_cast<std::size_t>(n);
  } else if (a == "--run-cpu-seconds") {
    int n = 0;
    if (auto e = ParsePositive(a, v, n); !e.empty()) return e;
    o.limits.runCpuSeconds = n;
  } else if (a == "--levels") {
    o.levelsDir = v;
  } else if (a == "--client-address-header") {
    // A header name alone is wanted: "X-Forwarded-For:" with its colon is refused, as is a blank
    // or a line break within it.
    if (v.empty() || v.find_first_of(" :\r\n") != std::string::npos)
      return "--client-address-header needs a header name";
    o.limits.clientAddressHeader = v;
  }
  return "";
}

}  // namespace

// A quarter of the cores by default: a flood of sign-ins then takes at
// most that much of the machine, and the connections keep the rest. With a
// hash on every core the hashing took the CPU the reads needed (a read's
// median went to 0.3-0.7 s beside 2% sign-ins), and each hash maps and
// unmaps its own memory, which stalls the process's other threads while it
// does: fewer at once, fewer stalls.
int SignInHashes(const ServerLimits& limits) {
  // hardware_concurrency may return 0 when the count is unknown, and fewer than 4 cores divide to
  // 0, so max keeps one thread. 16 cores give 4.
  return limits.signInThreads > 0 ? limits.signInThreads
                                  : static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 4));
}

ServerParse ParseServerOptions(const std::vector<std::string>& args) {
  ServerParse p;
  // Set before the walk, so that --title can replace it.
  p.options.titleId = ShippedTitleId();
  for (std::size_t i = 0; i < args.size(); ++i) {
    p.error = Apply(args, i, p.options);
    if (!p.error.empty()) return p;
  }
  const ServerOptions& o = p.options;
  // Help needs no database, so it leaves before the check for --db.
  if (o.mode == ServerOptions::Mode::Help) return p;
  // The second test compares two empties: they are equal when both --player and --username are
  // missing or both are given, so exactly one of them passes.
  if (o.database.empty())
    p.error = "--db sqlite:FILE or --db postgresql://... is required";
  else if (o.mode == ServerOptions::Mode::SetStatistic && o.playerId.empty() == o.username.empty())
    p.error = "--set-statistic needs --player ID or --username NAME";
  return p;
}

// The defaults in this text are written by hand and must follow those in ServerLimits, HashCost
// and ServerOptions; 65536, for one, is maxBodyBytes, 64 * 1024.
std::string ServerUsage() {
  return "Usage: motocross-server --db sqlite:FILE|postgresql://... [options]\n"
         "  --listen HOST:PORT         address to serve (default 127.0.0.1:8080; port 0 picks a free one)\n"
         "  --title ID                 the title served (default: the game's own)\n"
         "  --max-body BYTES           largest request body (default 65536)\n"
         "  --requests-per-minute N    per client address (default 600)\n"
         "  --failed-logins N          failed sign-ins per account from one address in 15 minutes\n"
         "                             (default 10; an address may fail 3N times over all accounts;\n"
         "                             an account failed N times backs off for the addresses that failed)\n"
         "  --client-address-header H  behind a load balancer: the limits key on the last address in H\n"
         "                             (such as X-Forwarded-For); only set it when the balancer writes H\n"
         "  --request-timeout S        seconds for a whole request, head and body (default 10)\n"
         "  --idle-timeout S           seconds a kept-alive connection may send nothing (default 30)\n"
         "  --max-connections N        open connections; beyond, 503 and closed (default 20000)\n"
         "  --threads N                threads serving connections, each its own event loop\n"
         "                             (default: half the cores, at least 2)\n"
         "  --sign-in-threads N        passwords hashed at once (default: a quarter of the cores)\n"
         "  --sign-in-queue N          sign-ins waiting for a thread; beyond, 503 (default 256)\n"
         "  --hash-memory MIB          Argon2id memory of new password hashes (default 19)\n"
         "  --hash-passes N            Argon2id passes of new password hashes (default 2); older\n"
         "                             hashes still verify and are redone at the next sign-in\n"
         "  --run-queue N              submitted runs waiting to be ridden again; beyond, 503 (default 8)\n"
         "  --run-cpu-seconds S        CPU seconds one submitted run may take to ride (default 10)\n"
         "  --levels DIR               the career level files (lvl1.json ...): level names on the web pages\n"
         "Web pages (GET): / every level's top three, /level/N a level's board, /player/ID a player's "
         "places\n"
         "Operator commands (no server is started):\n"
         "  --set-statistic NAME VALUE --player ID|--username NAME\n"
         "                             set a player's statistic, even to a lower value\n"
         "  --ban-player ID | --unban-player ID\n"
         "                             a ban also signs the player out (servers see it within 2 s)\n";
}

}  // namespace moto::backend
