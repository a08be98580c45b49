// Where the service keeps accounts, tickets, statistics and player data.
// Implementations run every statement prepared, with the values bound, and
// make each call one transaction. A failure of the store itself (disk,
// connection) throws StorageError; refusals the service expects are results.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace moto::backend {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AccountRow {
  std::string playerId;
  std::string titleId;
  std::string username;     // as registered
  std::string usernameKey;  // lower case: names are unique regardless of case
  std::string passwordHash;
  bool banned = false;
};

struct TicketRow {
  std::string playerId;
  std::string titleId;
  std::int64_t expiresAt = 0;  // Unix seconds
};

struct LeaderboardRow {
  std::string playerId;
  std::optional<std::string> displayName;
  std::int32_t value = 0;
  std::int64_t reachedAt = 0;  // as written: Unix microseconds
  bool verified = false;       // the player's checked run gave this value
};

// A player's best checked run on one board.
struct RunRow {
  std::int32_t value = 0;
  std::string replay;  // the replay file's bytes
  std::int64_t reachedAt = 0;
};

// One player's entry on one statistic, with its place (0 = first).
struct PlayerEntry {
  std::string statistic;
  std::int32_t value = 0;
  std::int64_t reachedAt = 0;
  std::int64_t position = 0;
  bool verified = false;  // the player's checked run gave this value
};
struct PlayerStanding {
  std::optional<std::string> displayName;
  std::vector<PlayerEntry> entries;  // by statistic name
};

struct StatisticWrite {
  std::string name;
  std::int32_t value = 0;
};

enum class DataWriteResult { Written, TooManyKeys, NoSuchPlayer };

// A counter of the failed-sign-in limits as a store keeps it: its level as
// of `at` (it decays from there), and the end of its back-off. Seconds of
// the store's clock, which every server on the store shares.
struct LimitCounter {
  double level = 0;
  double at = 0;
  double until = 0;
};
struct LimitCounters {
  std::vector<LimitCounter> counters;  // one a key asked for; zero when none kept
  double now = 0;                      // the store's clock
};

class Storage {
 public:
  virtual ~Storage() = default;

  virtual std::optional<AccountRow> FindAccount(const std::string& titleId,
                                                const std::string& usernameKey) = 0;
  virtual std::optional<AccountRow> FindAccountById(const std::string& playerId) = 0;
  // False when the title already has that user name.
  virtual bool InsertAccount(const AccountRow& account, std::int64_t now) = 0;
  virtual bool SetBanned(const std::string& playerId, bool banned) = 0;
  // Replaces the stored hash (a sign-in at a new hashing cost); false when
  // there is no such player or the store cannot.
  virtual bool SetPasswordHash(const std::string& playerId, const std::string& passwordHash) {
    (void)playerId, (void)passwordHash;
    return false;
  }

  virtual void InsertTicket(const std::string& ticketHash, const TicketRow& ticket) = 0;
  virtual std::optional<TicketRow> FindTicket(const std::string& ticketHash) = 0;
  // Expired tickets of one title: each service cleans up after its own players.
  virtual void DeleteExpiredTickets(const std::string& titleId, std::int64_t now) = 0;
  // Every ticket of the player (a ban signs it out).
  virtual void DeletePlayerTickets(const std::string& playerId) {
    (void)playerId;
    throw StorageError("this store cannot revoke tickets");
  }

  virtual void SetDisplayName(const std::string& playerId, const std::string& displayName) = 0;

  // Each value replaces the player's entry only when it is higher (`keepBest`)
  // or always (operator corrections). `at` orders equal values: first to
  // reach a value ranks first.
  virtual void WriteStatistics(const std::string& titleId, const std::string& playerId,
                               const std::vector<StatisticWrite>& values, bool keepBest, std::int64_t at) = 0;
  // Highest value first; equal values by who reached them first.
  virtual std::vector<LeaderboardRow> ReadLeaderboard(const std::string& titleId,
                                                      const std::string& statistic, int start, int max) = 0;

  // A player's entries on every statistic with their places; nothing when
  // the title has no such player. Stores that cannot answer it throw.
  virtual std::optional<PlayerStanding> ReadPlayerStanding(const std::string& titleId,
                                                           const std::string& playerId) {
    (void)titleId, (void)playerId;
    throw StorageError("this store cannot list a player's places");
  }

  // A checked run: kept as the player's run of the board when its value is
  // higher than the run kept, and the board's entry raised to it (as
  // WriteStatistics with keepBest), in one transaction.
  virtual void WriteVerifiedRun(const std::string& titleId, const std::string& playerId,
                                const std::string& statistic, std::int32_t value, const std::string& replay,
                                std::int64_t at) {
    (void)titleId, (void)playerId, (void)statistic, (void)value, (void)replay, (void)at;
    throw StorageError("this store cannot keep runs");
  }
  virtual std::optional<RunRow> ReadRun(const std::string& titleId, const std::string& statistic,
                                        const std::string& playerId) {
    (void)titleId, (void)statistic, (void)playerId;
    throw StorageError("this store cannot keep runs");
  }

  // Upserts the keys; fails whole when the player would hold more than
  // `maxKeys` keys.
  virtual DataWriteResult WriteUserData(const std::string& playerId,
                                        const std::map<std::string, std::string>& data, int maxKeys) = 0;
  virtual std::map<std::string, std::string> ReadUserData(const std::string& playerId) = 0;

  // Whether the store keeps the failed-sign-in counters, so that every
  // server on it sees every failure (a database several servers share).
  virtual bool SharesLimitCounters() const { return false; }
  // A number that changes with every commit that may change the board (its
  // entries, their names, their checked-run marks), made by this process or
  // another; none when the store cannot tell cheaply (then the service keeps
  // nothing it read between calls).
  virtual std::optional<std::uint64_t> BoardVersion(const std::string& titleId,
                                                    const std::string& statistic) {
    (void)titleId, (void)statistic;
    return std::nullopt;
  }
  virtual LimitCounters ReadLimitCounters(const std::vector<std::string>& keys) {
    (void)keys;
    throw StorageError("this store keeps no limit counters");
  }
  // One more on `key`'s counter, after decaying it at `perSecond` since it
  // was last written; once its level is above `backOffAbove`, its back-off
  // runs at least 2^(level - backOffAbove) seconds (at most
  // `maxBackOffSeconds`) from now. One statement: servers adding at once
  // lose no count.
  virtual void AddToLimitCounter(const std::string& key, double perSecond, double backOffAbove,
                                 double maxBackOffSeconds) {
    (void)key, (void)perSecond, (void)backOffAbove, (void)maxBackOffSeconds;
    throw StorageError("this store keeps no limit counters");
  }
  // Drops the counters that have decayed to nothing and whose back-off is over.
  virtual void ForgetLimitCounters() {}
};

}  // namespace moto::backend
