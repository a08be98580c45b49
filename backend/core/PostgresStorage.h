// The store for a service that outgrows one machine: PostgreSQL (or a
// database that speaks its protocol) through libpq. Any number of server
// processes may share one database; each keeps a small pool of connections.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/core/Storage.h"

// libpq's connection struct, declared at global scope so that this header need not include libpq's
// own; inside the namespace it would name a different type.
struct pg_conn;

namespace moto::backend {

class PostgresStorage final : public Storage {
 public:
  // Connects once (creating the tables when missing); throws StorageError
  // with the server's reason when it cannot. `url` is a postgresql:// URI.
  explicit PostgresStorage(std::string url, int maxConnections = 8);
  // Defined out of line because Connection is incomplete here: the pointers in idle_ can only be
  // destroyed where its full definition is visible.
  ~PostgresStorage() override;
  PostgresStorage(const PostgresStorage&) = delete;
  PostgresStorage& operator=(const PostgresStorage&) = delete;

  // ServiceCore passes the lower-cased name as usernameKey, so a caller that skips that step looks
  // for a different key.
  std::optional<AccountRow> FindAccount(const std::string& titleId, const std::string& usernameKey) override;
  std::optional<AccountRow> FindAccountById(const std::string& playerId) override;
  bool InsertAccount(const AccountRow& account, std::int64_t now) override;
  bool SetBanned(const std::string& playerId, bool banned) override;
  bool SetPasswordHash(const std::string& playerId, const std::string& passwordHash) override;
  void InsertTicket(const std::string& ticketHash, const TicketRow& ticket) override;
  std::optional<TicketRow> FindTicket(const std::string& ticketHash) override;
  // Here now is in seconds, like a ticket's expiresAt, whereas the at of WriteStatistics and
  // WriteVerifiedRun comes from a clock that counts microseconds.
  void DeleteExpiredTickets(const std::string& titleId, std::int64_t now) override;
  void DeletePlayerTickets(const std::string& playerId) override;
  void SetDisplayName(const std::string& playerId, const std::string& displayName) override;
  // ServiceCore sets keepBest to true for scores that players send and to false when SetStatistic
  // assigns a value.
  void WriteStatistics(const std::string& titleId, const std::string& playerId,
                       const std::vector<StatisticWrite>& values, bool keepBest, std::int64_t at) override;
  std::vector<LeaderboardRow> ReadLeaderboard(const std::string& titleId, const std::string& statistic,
                                              int start, int max) override;
  std::optional<PlayerStanding> ReadPlayerStanding(const std::string& titleId,
                                                   const std::string& playerId) override;
  void WriteVerifiedRun(const std::string& titleId, const std::string& playerId, const std::string& statistic,
                        std::int32_t value, const std::string& replay, std::int64_t at) override;
  std::optional<RunRow> ReadRun(const std::string& titleId, const std::string& statistic,
                                const std::string& playerId) override;
  DataWriteResult WriteUserData(const std::string& playerId, const std::map<std::string, std::string>& data,
                                int maxKeys) override;
  std::map<std::string, std::string> ReadUserData(const std::string& playerId) override;
  bool SharesLimitCounters() const override { return true; }
  LimitCounters ReadLimitCounters(const std::vector<std::string>& keys) override;
  void AddToLimitCounter(const std::string& key, double perSecond, double backOffAbove,
                         double maxBackOffSeconds) override;
  void ForgetLimitCounters() override;

 private:
  class Connection;
  class Lease;

  Lease Acquire();
  // Takes ownership: the caller has to move its pointer in and holds nothing afterwards.
  void Release(std::unique_ptr<Connection> connection);

  std::string url_;
  int maxConnections_;
  std::mutex mutex_;
  std::condition_variable available_;
  // Declared after mutex_ and available_, so the connections held here are destroyed before either
  // of those.
  std::vector<std::unique_ptr<Connection>> idle_;
  // A plain int, not an atomic, so threads that share it must hold mutex_ to touch it.
  int open_ = 0;
};

}  // namespace moto::backend
