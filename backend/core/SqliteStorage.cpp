#include "backend/core/SqliteStorage.h"

#include <sqlite3.h>

#include <array>

namespace moto::backend {

// Durability: WAL with synchronous=FULL syncs the log at every commit, so a
// registration, purchase or best time the service has confirmed survives a
// power cut, not only a crash of the process (NORMAL may lose the last
// commits on power loss). Each write is one small transaction, so the extra
// sync costs one flush per request.
namespace {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  player_id TEXT PRIMARY KEY,
  title_id TEXT NOT NULL,
  username TEXT NOT NULL,
  username_key TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  display_name TEXT,
  banned INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  UNIQUE (title_id, username_key));
CREATE TABLE IF NOT EXISTS tickets (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  title_id TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tickets_expiry ON tickets (expires_at);
CREATE TABLE IF NOT EXISTS statistics (
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached_at INTEGER NOT NULL,
  PRIMARY KEY (title_id, name, player_id));
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (title_id, name, value DESC, reached_at, player_id);
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key));
)sql";

// Every statement the store runs; values are always bound, never spliced.
constexpr std::array kStatements = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT player_id, title_id, username, username_key, password_hash, banned FROM accounts "
    "WHERE title_id = ?1 AND username_key = ?2",
    "SELECT player_id, title_id, username, username_key, password_hash, banned FROM accounts WHERE player_id "
    "= ?1",
    "INSERT INTO accounts (player_id, title_id, username, username_key, password_hash, banned, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT DO NOTHING",
    "UPDATE accounts SET banned = ?2 WHERE player_id = ?1",
    "INSERT INTO tickets (ticket_hash, player_id, title_id, expires_at) VALUES (?1, ?2, ?3, ?4)",
    "SELECT player_id, title_id, expires_at FROM tickets WHERE ticket_hash = ?1",
    "DELETE FROM tickets WHERE expires_at <= ?1 AND title_id = ?2",
    "UPDATE accounts SET display_name = ?2 WHERE player_id = ?1",
    "INSERT INTO statistics (title_id, name, player_id, value, reached_at) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (title_id, name, player_id) DO UPDATE SET value = excluded.value, reached_at = "
    "excluded.reached_at "
    "WHERE excluded.value > statistics.value",
    "INSERT INTO statistics (title_id, name, player_id, value, reached_at) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (title_id, name, player_id) DO UPDATE SET value = excluded.value, reached_at = "
    "excluded.reached_at",
    "SELECT s.player_id, a.display_name, s.value FROM statistics s JOIN accounts a ON a.player_id = "
    "s.player_id "
    "WHERE s.title_id = ?1 AND s.name = ?2 ORDER BY s.value DESC, s.reached_at, s.player_id LIMIT ?4 OFFSET "
    "?3",
    "INSERT INTO user_data (player_id, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value",
    "SELECT COUNT(*) FROM user_data WHERE player_id = ?1",
    "SELECT key, value FROM user_data WHERE player_id = ?1 ORDER BY key",
};

}  // namespace

enum SqliteStorage::Sql : int {
  kBegin,
  kCommit,
  kRollback,
  kFindAccount,
  kFindAccountById,
  kInsertAccount,
  kSetBanned,
  kInsertTicket,
  kFindTicket,
  kDeleteTickets,
  kSetDisplayName,
  kKeepBest,
  kOverwrite,
  kLeaderboard,
  kUpsertData,
  kCountData,
  kReadData,
};

// A prepared statement in use: bound on the way in, reset on the way out.
class SqliteStorage::Statement {
 public:
  Statement(SqliteStorage& owner, sqlite3_stmt* s) : owner_(owner), s_(s) {}
  ~Statement() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Statement& Bind(int i, const std::string& text) {
    Check(sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int i, std::int64_t value) {
    Check(sqlite3_bind_int64(s_, i, value));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    owner_.Fail("step");
  }
  bool StepConstraint(bool& constrained) {
    const int rc = sqlite3_step(s_);
    constrained = rc == SQLITE_CONSTRAINT;
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE || constrained) return false;
    owner_.Fail("step");
  }
  std::string Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column))) : std::string();
  }
  bool IsNull(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
  std::int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
  int Changes() const { return sqlite3_changes(sqlite3_db_handle(s_)); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) owner_.Fail("bind");
  }
  SqliteStorage& owner_;
  sqlite3_stmt* s_;
};

// BEGIN IMMEDIATE takes the write lock up front, so two processes never
// deadlock upgrading a read; a transaction left without Commit rolls back.
class SqliteStorage::Transaction {
 public:
  explicit Transaction(SqliteStorage& owner) : owner_(owner) { owner_.Use(kBegin).Step(); }
  ~Transaction() {
    if (!done_) sqlite3_step(owner_.statements_[kRollback]), sqlite3_reset(owner_.statements_[kRollback]);
  }
  void Commit() {
    owner_.Use(kCommit).Step();
    done_ = true;
  }

 private:
  SqliteStorage& owner_;
  bool done_ = false;
};

SqliteStorage::SqliteStorage(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open database " + path + ": " + reason);
  }
  try {
    // A second process may hold the write lock for a moment; wait, not fail.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec(kSchema);
    for (const char* sql : kStatements) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        Fail("prepare");
      statements_.push_back(s);
    }
  } catch (...) {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
    throw;
  }
}

SqliteStorage::~SqliteStorage() {
  for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
  sqlite3_close(db_);
}

void SqliteStorage::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw StorageError("database set-up failed: " + reason);
  }
}

void SqliteStorage::Fail(const char* what) {
  throw StorageError(std::string("database ") + what + " failed: " + sqlite3_errmsg(db_));
}

SqliteStorage::Statement SqliteStorage::Use(Sql sql) { return Statement(*this, statements_[sql]); }

std::optional<AccountRow> SqliteStorage::ReadAccount(Statement& s) {
  if (!s.Step()) return std::nullopt;
  return AccountRow{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Int(5) != 0};
}

std::optional<AccountRow> SqliteStorage::FindAccount(const std::string& titleId,
                                                     const std::string& usernameKey) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kFindAccount);
  s.Bind(1, titleId).Bind(2, usernameKey);
  return ReadAccount(s);
}

std::optional<AccountRow> SqliteStorage::FindAccountById(const std::string& playerId) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kFindAccountById);
  s.Bind(1, playerId);
  return ReadAccount(s);
}

bool SqliteStorage::InsertAccount(const AccountRow& a, std::int64_t now) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kInsertAccount);
  s.Bind(1, a.playerId).Bind(2, a.titleId).Bind(3, a.username).Bind(4, a.usernameKey).Bind(5, a.passwordHash);
  s.Bind(6, std::int64_t{a.banned}).Bind(7, now);
  bool constrained = false;
  s.StepConstraint(constrained);
  return !constrained && s.Changes() == 1;
}

bool SqliteStorage::SetBanned(const std::string& playerId, bool banned) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kSetBanned);
  s.Bind(1, playerId).Bind(2, std::int64_t{banned});
  s.Step();
  return s.Changes() == 1;
}

void SqliteStorage::InsertTicket(const std::string& ticketHash, const TicketRow& t) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kInsertTicket);
  s.Bind(1, ticketHash).Bind(2, t.playerId).Bind(3, t.titleId).Bind(4, t.expiresAt);
  s.Step();
}

std::optional<TicketRow> SqliteStorage::FindTicket(const std::string& ticketHash) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kFindTicket);
  s.Bind(1, ticketHash);
  if (!s.Step()) return std::nullopt;
  return TicketRow{s.Text(0), s.Text(1), s.Int(2)};
}

void SqliteStorage::DeleteExpiredTickets(const std::string& titleId, std::int64_t now) {
  std::lock_guard lock(mutex_);
  Use(kDeleteTickets).Bind(1, now).Bind(2, titleId).Step();
}

void SqliteStorage::SetDisplayName(const std::string& playerId, const std::string& displayName) {
  std::lock_guard lock(mutex_);
  Use(kSetDisplayName).Bind(1, playerId).Bind(2, displayName).Step();
}

void SqliteStorage::WriteStatistics(const std::string& titleId, const std::string& playerId,
                                    const std::vector<StatisticWrite>& values, bool keepBest,
                                    std::int64_t at) {
  std::lock_guard lock(mutex_);
  Transaction t(*this);
  for (const StatisticWrite& v : values) {
    Statement s = Use(keepBest ? kKeepBest : kOverwrite);
    s.Bind(1, titleId).Bind(2, v.name).Bind(3, playerId).Bind(4, std::int64_t{v.value}).Bind(5, at);
    s.Step();
  }
  t.Commit();
}

std::vector<LeaderboardRow> SqliteStorage::ReadLeaderboard(const std::string& titleId,
                                                           const std::string& statistic, int start, int max) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kLeaderboard);
  s.Bind(1, titleId).Bind(2, statistic).Bind(3, std::int64_t{start}).Bind(4, std::int64_t{max});
  std::vector<LeaderboardRow> rows;
  while (s.Step()) {
    LeaderboardRow row{s.Text(0), std::nullopt, static_cast<std::int32_t>(s.Int(2))};
    if (!s.IsNull(1)) row.displayName = s.Text(1);
    rows.push_back(std::move(row));
  }
  return rows;
}

DataWriteResult SqliteStorage::WriteUserData(const std::string& playerId,
                                             const std::map<std::string, std::string>& data, int maxKeys) {
  std::lock_guard lock(mutex_);
  Transaction t(*this);
  {
    Statement s = Use(kFindAccountById);
    s.Bind(1, playerId);
    if (!s.Step()) return DataWriteResult::NoSuchPlayer;
  }
  for (const auto& [key, value] : data) Use(kUpsertData).Bind(1, playerId).Bind(2, key).Bind(3, value).Step();
  std::int64_t keys = 0;
  {
    Statement count = Use(kCountData);
    count.Bind(1, playerId);
    count.Step();
    keys = count.Int(0);
  }
  if (keys > maxKeys) return DataWriteResult::TooManyKeys;
  t.Commit();
  return DataWriteResult::Written;
}

std::map<std::string, std::string> SqliteStorage::ReadUserData(const std::string& playerId) {
  std::lock_guard lock(mutex_);
  Statement s = Use(kReadData);
  s.Bind(1, playerId);
  std::map<std::string, std::string> out;
  while (s.Step()) out.emplace(s.Text(0), s.Text(1));
  return out;
}

}  // namespace moto::backend
