// Tuning of the back-end service: the title it serves, the limits on every
// input, password hashing cost and sign-in ticket lifetime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace moto::backend {

class RunJudge;

struct InputLimits {
  // Lengths in characters (Unicode code points) unless they say bytes.
  int usernameMin = 3;
  int usernameMax = 24;
  int passwordMin = 6;
  int passwordMax = 24;
  int displayNameMin = 1;
  int displayNameMax = 25;
  int titleMax = 64;
  int statisticNameMax = 50;
  int statisticsPerRequest = 25;
  int leaderboardMaxEntries = 100;
  // Pages start within the first 10,000 places: skipping entries costs a
  // read in proportion, so a deeper start is refused rather than slow.
  int leaderboardMaxStart = 10000;
  int dataKeyMax = 64;
  std::size_t dataValueMaxBytes = 4096;
  int dataKeysPerUpdate = 50;
  int dataKeysPerPlayer = 300;
  int playerIdMax = 32;
  // A replay file a little over a 100 s race's on a stick (well under 16 KB).
  std::size_t replayMaxBytes = 32 * 1024;
  int careerLevels = 20;
};

// Argon2id cost per password: the OWASP minimum for Argon2id (19 MiB,
// 2 passes, 1 lane; libsodium always uses one lane), about 20 ms a sign-in
// on one core. A stored hash made at another cost still verifies and is
// made again at this one when its player next signs in. Tests and
// benchmarks may lower it, a server should not.
struct PasswordHashSettings {
  unsigned long long opsLimit = 2;
  std::size_t memLimitBytes = 19u * 1024u * 1024u;
  // Hashes computed at once, at most (memory: this times memLimitBytes).
  int concurrentHashes = 4;
};

struct ServiceSettings {
  std::string titleId;  // requests naming no title are served as this one
  InputLimits limits;
  PasswordHashSettings hashing;
  std::int64_t ticketLifetimeSeconds = 24 * 3600;
  // A ticket found in the store is trusted from memory this long before it
  // is looked up again (TicketCache): a ticket revoked by another server or
  // an operator's command (a ban) stops working within this bound; one
  // revoked by this service, and an expired one, at once. 0 looks up every
  // request's ticket.
  double ticketRecheckSeconds = 2.0;
  std::size_t ticketsKept = 65536;
  // Where the reasons of store failures go (the client only sees 1110);
  // standard error when empty.
  std::function<void(std::string_view)> log;
  // Rides submitted runs again (none: runs are refused, 1110); CPU seconds
  // one ride may take.
  std::shared_ptr<RunJudge> runJudge;
  double runCpuSeconds = 10.0;
  // Leaderboard pages kept while the store is unchanged (LeaderboardCache),
  // on a store that names its versions (SQLite); 0 keeps none.
  std::size_t leaderboardPages = 1024;
};

}  // namespace moto::backend
