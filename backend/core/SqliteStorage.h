// The embedded store: one SQLite file, used by the game on the device and
// by a server that fits on one machine. Several processes may share the
// file (WAL lets readers run beside the one writer; writers wait their turn).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "backend/core/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace moto::backend {

class SqliteStorage final : public Storage {
 public:
  // Opens (creating when missing) the database file; throws StorageError
  // with the reason when it cannot.
  explicit SqliteStorage(const std::string& path);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  std::optional<AccountRow> FindAccount(const std::string& titleId, const std::string& usernameKey) override;
  std::optional<AccountRow> FindAccountById(const std::string& playerId) override;
  bool InsertAccount(const AccountRow& account, std::int64_t now) override;
  bool SetBanned(const std::string& playerId, bool banned) override;
  void InsertTicket(const std::string& ticketHash, const TicketRow& ticket) override;
  std::optional<TicketRow> FindTicket(const std::string& ticketHash) override;
  void DeleteExpiredTickets(const std::string& titleId, std::int64_t now) override;
  void SetDisplayName(const std::string& playerId, const std::string& displayName) override;
  void WriteStatistics(const std::string& titleId, const std::string& playerId,
                       const std::vector<StatisticWrite>& values, bool keepBest, std::int64_t at) override;
  std::vector<LeaderboardRow> ReadLeaderboard(const std::string& titleId, const std::string& statistic,
                                              int start, int max) override;
  DataWriteResult WriteUserData(const std::string& playerId, const std::map<std::string, std::string>& data,
                                int maxKeys) override;
  std::map<std::string, std::string> ReadUserData(const std::string& playerId) override;

 private:
  class Statement;
  class Transaction;
  enum Sql : int;

  Statement Use(Sql sql);
  void Exec(const char* sql);
  [[noreturn]] void Fail(const char* what);
  std::optional<AccountRow> ReadAccount(Statement& s);

  std::mutex mutex_;  // one connection, one caller at a time
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

}  // namespace moto::backend
