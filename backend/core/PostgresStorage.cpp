#include "backend/core/PostgresStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace moto::backend {

namespace {

const char* const kSchema = R"sql(
SET client_min_messages TO WARNING;
CREATE TABLE IF NOT EXISTS accounts (
  player_id TEXT PRIMARY KEY,
  title_id TEXT NOT NULL,
  username TEXT NOT NULL,
  username_key TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  display_name TEXT,
  banned INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  UNIQUE (title_id, username_key));
CREATE TABLE IF NOT EXISTS tickets (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  title_id TEXT NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS tickets_expiry ON tickets (expires_at);
CREATE INDEX IF NOT EXISTS tickets_player ON tickets (player_id);
CREATE TABLE IF NOT EXISTS statistics (
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached_at BIGINT NOT NULL,
  PRIMARY KEY (title_id, name, player_id));
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (title_id, name, value DESC, reached_at, player_id);
CREATE INDEX IF NOT EXISTS statistics_player ON statistics (title_id, player_id);
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL,
  key TEXT NOT NULL,
  value BYTEA NOT NULL,
  PRIMARY KEY (player_id, key));
CREATE TABLE IF NOT EXISTS runs (
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  replay BYTEA NOT NULL,
  reached_at BIGINT NOT NULL,
  PRIMARY KEY (title_id, name, player_id));
CREATE TABLE IF NOT EXISTS limit_counters (
  key TEXT PRIMARY KEY,
  level DOUBLE PRECISION NOT NULL,
  per_second DOUBLE PRECISION NOT NULL,
  at DOUBLE PRECISION NOT NULL,
  until DOUBLE PRECISION NOT NULL);
DO $$ BEGIN
  IF (SELECT data_type FROM information_schema.columns
      WHERE table_schema = current_schema() AND table_name = 'user_data' AND column_name = 'value') = 'text' THEN
    ALTER TABLE user_data ALTER COLUMN value TYPE BYTEA USING convert_to(value, 'UTF8');
  END IF;
END $$;
)sql";

// Player data values are any UTF-8 text, NUL included, which a TEXT column
// refuses: they are kept as the exact bytes (BYTEA), as SQLite keeps them.
// Older databases made the column TEXT; the schema above converts it once.

// Every statement with values, prepared on each connection as "s<index>".
enum Sql : int {
  kFindAccount,
  kFindAccountById,
  kInsertAccount,
  kSetBanned,
  kSetPasswordHash,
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
  kPlayerStanding,
  kLockPlayer,
  kKeepRun,
  kReadRun,
  kReadCounters,
  kAddToCounter,
  kForgetCounters,
  kDeletePlayerTickets,
};
constexpr std::array kStatements = {
    "SELECT player_id, title_id, username, username_key, password_hash, banned FROM accounts "
    "WHERE title_id = $1 AND username_key = $2",
    "SELECT player_id, title_id, username, username_key, password_hash, banned FROM accounts WHERE player_id "
    "= $1",
    "INSERT INTO accounts (player_id, title_id, username, username_key, password_hash, banned, created_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING",
    "UPDATE accounts SET banned = $2 WHERE player_id = $1",
    "UPDATE accounts SET password_hash = $2 WHERE player_id = $1",
    "INSERT INTO tickets (ticket_hash, player_id, title_id, expires_at) VALUES ($1, $2, $3, $4)",
    "SELECT player_id, title_id, expires_at FROM tickets WHERE ticket_hash = $1",
    "DELETE FROM tickets WHERE expires_at <= $1 AND title_id = $2",
    "UPDATE accounts SET display_name = $2 WHERE player_id = $1",
    "INSERT INTO statistics (title_id, name, player_id, value, reached_at) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (title_id, name, player_id) DO UPDATE SET value = EXCLUDED.value, reached_at = "
    "EXCLUDED.reached_at "
    "WHERE EXCLUDED.value > statistics.value",
    "INSERT INTO statistics (title_id, name, player_id, value, reached_at) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (title_id, name, player_id) DO UPDATE SET value = EXCLUDED.value, reached_at = "
    "EXCLUDED.reached_at",
    // The page is cut from the rank index alone (it covers the inner query),
    // and only its rows are joined to their accounts: skipping `start`
    // entries reads no account row, so a deep page costs little more than
    // the top ten.
    // An entry is verified when the player's checked run has its value.
    "SELECT s.player_id, a.display_name, s.value, s.reached_at, r.player_id IS NOT NULL FROM (SELECT "
    "player_id, value, reached_at FROM statistics "
    "WHERE title_id = $1 AND name = $2 ORDER BY value DESC, reached_at, player_id LIMIT $4 OFFSET $3) s "
    "JOIN accounts a ON a.player_id = s.player_id "
    "LEFT JOIN runs r ON r.title_id = $1 AND r.name = $2 AND r.player_id = s.player_id AND r.value = s.value "
    "ORDER BY s.value DESC, s.reached_at, s.player_id",
    "INSERT INTO user_data (player_id, key, value) VALUES ($1, $2, $3) "
    "ON CONFLICT (player_id, key) DO UPDATE SET value = EXCLUDED.value",
    "SELECT COUNT(*) FROM user_data WHERE player_id = $1",
    "SELECT key, value FROM user_data WHERE player_id = $1 ORDER BY key",
    // A player's entries and the number ranked above each: a count over
    // the rank index, as deep as the place (pages are cached).
    "SELECT a.display_name, s.name, s.value, s.reached_at, (SELECT COUNT(*) FROM statistics o "
    "WHERE o.title_id = s.title_id AND o.name = s.name AND (o.value > s.value OR (o.value = s.value AND "
    "(o.reached_at < s.reached_at OR (o.reached_at = s.reached_at AND o.player_id < s.player_id))))), "
    "EXISTS (SELECT 1 FROM runs r WHERE r.title_id = s.title_id AND r.name = s.name AND r.player_id = "
    "s.player_id AND r.value = s.value) "
    "FROM accounts a LEFT JOIN statistics s ON s.title_id = a.title_id AND s.player_id = a.player_id "
    "WHERE a.title_id = $1 AND a.player_id = $2 ORDER BY s.name",
    // Serialises data writes of one player across servers, so the key
    // count is checked against what is really stored.
    "SELECT player_id FROM accounts WHERE player_id = $1 FOR UPDATE",
    "INSERT INTO runs (title_id, name, player_id, value, replay, reached_at) VALUES ($1, $2, $3, $4, $5, $6) "
    "ON CONFLICT (title_id, name, player_id) DO UPDATE SET value = EXCLUDED.value, replay = EXCLUDED.replay, "
    "reached_at = EXCLUDED.reached_at WHERE EXCLUDED.value > runs.value",
    "SELECT value, replay, reached_at FROM runs WHERE title_id = $1 AND name = $2 AND player_id = $3",
    // The failed-sign-in counters, with the database's clock: every server
    // decays and backs off by the same one.
    "SELECT l.level, l.at, l.until, extract(epoch FROM clock_timestamp())::float8 FROM unnest($1::text[]) "
    "WITH ORDINALITY AS k(key, n) LEFT JOIN limit_counters l ON l.key = k.key ORDER BY k.n",
    "WITH now AS (SELECT extract(epoch FROM clock_timestamp())::float8 AS t), "
    "p AS (SELECT $2::float8 AS rate, $3::float8 AS above, $4::float8 AS most) "
    "INSERT INTO limit_counters AS l (key, level, per_second, at, until) "
    "SELECT $1, 1, rate, t, CASE WHEN 1 > above THEN t + LEAST(most, power(2, LEAST(1 - above, 30))) ELSE 0 "
    "END FROM now, p "
    "ON CONFLICT (key) DO UPDATE SET "
    "level = GREATEST(0, l.level - GREATEST(0, EXCLUDED.at - l.at) * EXCLUDED.per_second) + 1, "
    "per_second = EXCLUDED.per_second, at = GREATEST(l.at, EXCLUDED.at), "
    "until = CASE WHEN GREATEST(0, l.level - GREATEST(0, EXCLUDED.at - l.at) * EXCLUDED.per_second) + 1 > $3 "
    "THEN GREATEST(l.until, EXCLUDED.at + LEAST($4, power(2, LEAST(GREATEST(0, l.level - GREATEST(0, "
    "EXCLUDED.at - l.at) * EXCLUDED.per_second) + 1 - $3, 30)))) ELSE l.until END",
    "DELETE FROM limit_counters WHERE until <= extract(epoch FROM clock_timestamp()) AND "
    "level - (extract(epoch FROM clock_timestamp()) - at) * per_second <= 0",
    "DELETE FROM tickets WHERE player_id = $1",
};

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, ResultDeleter>;

std::string Number(std::int64_t v) { return std::to_string(v); }

// BYTEA in and out as text parameters: "\\x" and two hex digits a byte.
std::string ByteaLiteral(const std::string& bytes) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\\x";
  out.reserve(2 + bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// A text[] literal: each element quoted, its quotes and backslashes escaped.
std::string ArrayLiteral(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const std::string& item : items) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (char c : item) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

std::string Real(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

double RealAt(const PGresult* r, int row, int column) {
  return PQgetisnull(r, row, column) ? 0.0 : std::strtod(PQgetvalue(r, row, column), nullptr);
}

std::string FromBytea(const char* text) {
  std::size_t length = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (!bytes) throw StorageError("PostgreSQL value could not be read (out of memory)");
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}

}  // namespace

class PostgresStorage::Connection {
 public:
  explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    try {
      if (PQstatus(conn_) != CONNECTION_OK) Fail("connect");
      // Every statement is a key lookup or a short index range: one plan
      // serves all values, so skip planning again at every call.
      Control("SET plan_cache_mode = force_generic_plan");
    } catch (...) {
      PQfinish(conn_);  // no destructor runs for a constructor that throws
      throw;
    }
  }
  ~Connection() { PQfinish(conn_); }

  void Prepare() {
    for (std::size_t i = 0; i < kStatements.size(); ++i) {
      PgResult r(PQprepare(conn_, ("s" + std::to_string(i)).c_str(), kStatements[i], 0, nullptr));
      if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail("prepare", r.get());
    }
  }

  bool healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

  // Runs a prepared statement with text parameters. A unique-key violation
  // is reported through `conflict` when asked for, otherwise thrown.
  PgResult Run(Sql sql, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    PgResult r(PQexecPrepared(conn_, ("s" + std::to_string(sql)).c_str(), static_cast<int>(values.size()),
                              values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("statement", r.get());
    return r;
  }
  // Transaction control carries no values.
  void Control(const char* command) {
    PgResult r(PQexec(conn_, command));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail(command, r.get());
  }
  void Script(const char* sql) {
    PgResult r(PQexec(conn_, sql));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("schema", r.get());
  }

 private:
  [[noreturn]] void Fail(const char* what, const PGresult* r = nullptr) {
    std::string reason = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    // libpq's messages run over several lines; the operator gets one.
    std::string line;
    for (char c : reason) {
      if (c == '\n' || c == '\t') c = ' ';
      if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    reason = line;
    throw StorageError(std::string("PostgreSQL ") + what + " failed: " + reason);
  }
  PGconn* conn_;
};

// A connection taken from the pool for one call; a connection that broke
// during the call is dropped rather than handed back.
class PostgresStorage::Lease {
 public:
  Lease(PostgresStorage& owner, std::unique_ptr<Connection> c) : owner_(owner), c_(std::move(c)) {}
  Lease(Lease&& other) noexcept : owner_(other.owner_), c_(std::move(other.c_)) {}
  ~Lease() {
    if (c_) owner_.Release(std::move(c_));
  }
  Connection* operator->() { return c_.get(); }

 private:
  PostgresStorage& owner_;
  std::unique_ptr<Connection> c_;
};

// BEGIN/COMMIT around a call; anything thrown in between rolls back.
class PgTransaction {
 public:
  template <class C>
  explicit PgTransaction(C& c) : rollback_([&c] { c->Control("ROLLBACK"); }) {
    c->Control("BEGIN");
  }
  ~PgTransaction() {
    if (!done_) try {
        rollback_();
      } catch (...) {
      }
  }
  void Done() { done_ = true; }

 private:
  std::function<void()> rollback_;
  bool done_ = false;
};

PostgresStorage::PostgresStorage(std::string url, int maxConnections)
    : url_(std::move(url)), maxConnections_(std::max(1, maxConnections)) {
  auto first = std::make_unique<Connection>(url_);
  // Two servers starting together must not race to create the same tables.
  first->Control("BEGIN");
  first->Script("SELECT pg_advisory_xact_lock(7311)");
  first->Script(kSchema);
  first->Control("COMMIT");
  first->Prepare();
  ++open_;
  idle_.push_back(std::move(first));
}

PostgresStorage::~PostgresStorage() = default;

PostgresStorage::Lease PostgresStorage::Acquire() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }
  ++open_;
  lock.unlock();
  try {
    auto c = std::make_unique<Connection>(url_);
    c->Prepare();
    return Lease(*this, std::move(c));
  } catch (...) {
    std::lock_guard relock(mutex_);
    --open_;
    available_.notify_one();
    throw;
  }
}

void PostgresStorage::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  if (connection->healthy())
    idle_.push_back(std::move(connection));
  else
    --open_;
  available_.notify_one();
}

namespace {

std::optional<AccountRow> AccountFrom(const PGresult* r) {
  if (PQntuples(r) == 0) return std::nullopt;
  return AccountRow{PQgetvalue(r, 0, 0), PQgetvalue(r, 0, 1), PQgetvalue(r, 0, 2),
                    PQgetvalue(r, 0, 3), PQgetvalue(r, 0, 4), std::atoi(PQgetvalue(r, 0, 5)) != 0};
}

int Affected(const PGresult* r) { return std::atoi(PQcmdTuples(const_cast<PGresult*>(r))); }

}  // namespace

std::optional<AccountRow> PostgresStorage::FindAccount(const std::string& titleId,
                                                       const std::string& usernameKey) {
  Lease c = Acquire();
  return AccountFrom(c->Run(kFindAccount, {titleId, usernameKey}).get());
}

std::optional<AccountRow> PostgresStorage::FindAccountById(const std::string& playerId) {
  Lease c = Acquire();
  return AccountFrom(c->Run(kFindAccountById, {playerId}).get());
}

bool PostgresStorage::InsertAccount(const AccountRow& a, std::int64_t now) {
  Lease c = Acquire();
  PgResult r = c->Run(kInsertAccount, {a.playerId, a.titleId, a.username, a.usernameKey, a.passwordHash,
                                       a.banned ? "1" : "0", Number(now)});
  return Affected(r.get()) == 1;
}

bool PostgresStorage::SetBanned(const std::string& playerId, bool banned) {
  Lease c = Acquire();
  return Affected(c->Run(kSetBanned, {playerId, banned ? "1" : "0"}).get()) == 1;
}

bool PostgresStorage::SetPasswordHash(const std::string& playerId, const std::string& passwordHash) {
  Lease c = Acquire();
  return Affected(c->Run(kSetPasswordHash, {playerId, passwordHash}).get()) == 1;
}

void PostgresStorage::InsertTicket(const std::string& ticketHash, const TicketRow& t) {
  Lease c = Acquire();
  c->Run(kInsertTicket, {ticketHash, t.playerId, t.titleId, Number(t.expiresAt)});
}

std::optional<TicketRow> PostgresStorage::FindTicket(const std::string& ticketHash) {
  Lease c = Acquire();
  PgResult r = c->Run(kFindTicket, {ticketHash});
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return TicketRow{PQgetvalue(r.get(), 0, 0), PQgetvalue(r.get(), 0, 1),
                   std::strtoll(PQgetvalue(r.get(), 0, 2), nullptr, 10)};
}

void PostgresStorage::DeleteExpiredTickets(const std::string& titleId, std::int64_t now) {
  Lease c = Acquire();
  c->Run(kDeleteTickets, {Number(now), titleId});
}

void PostgresStorage::DeletePlayerTickets(const std::string& playerId) {
  Lease c = Acquire();
  c->Run(kDeletePlayerTickets, {playerId});
}

void PostgresStorage::SetDisplayName(const std::string& playerId, const std::string& displayName) {
  Lease c = Acquire();
  c->Run(kSetDisplayName, {playerId, displayName});
}

void PostgresStorage::WriteStatistics(const std::string& titleId, const std::string& playerId,
                                      const std::vector<StatisticWrite>& values, bool keepBest,
                                      std::int64_t at) {
  Lease c = Acquire();
  PgTransaction t(c);
  for (const StatisticWrite& v : values)
    c->Run(keepBest ? kKeepBest : kOverwrite, {titleId, v.name, playerId, Number(v.value), Number(at)});
  c->Control("COMMIT");
  t.Done();
}

std::vector<LeaderboardRow> PostgresStorage::ReadLeaderboard(const std::string& titleId,
                                                             const std::string& statistic, int start,
                                                             int max) {
  Lease c = Acquire();
  PgResult r = c->Run(kLeaderboard, {titleId, statistic, Number(start), Number(max)});
  std::vector<LeaderboardRow> rows;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    LeaderboardRow row{PQgetvalue(r.get(), i, 0), std::nullopt,
                       static_cast<std::int32_t>(std::strtol(PQgetvalue(r.get(), i, 2), nullptr, 10)),
                       std::strtoll(PQgetvalue(r.get(), i, 3), nullptr, 10),
                       PQgetvalue(r.get(), i, 4)[0] == 't'};
    if (!PQgetisnull(r.get(), i, 1)) row.displayName = PQgetvalue(r.get(), i, 1);
    rows.push_back(std::move(row));
  }
  return rows;
}

void PostgresStorage::WriteVerifiedRun(const std::string& titleId, const std::string& playerId,
                                       const std::string& statistic, std::int32_t value,
                                       const std::string& replay, std::int64_t at) {
  Lease c = Acquire();
  PgTransaction t(c);
  c->Run(kKeepRun, {titleId, statistic, playerId, Number(value), ByteaLiteral(replay), Number(at)});
  c->Run(kKeepBest, {titleId, statistic, playerId, Number(value), Number(at)});
  c->Control("COMMIT");
  t.Done();
}

std::optional<RunRow> PostgresStorage::ReadRun(const std::string& titleId, const std::string& statistic,
                                               const std::string& playerId) {
  Lease c = Acquire();
  PgResult r = c->Run(kReadRun, {titleId, statistic, playerId});
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return RunRow{static_cast<std::int32_t>(std::strtol(PQgetvalue(r.get(), 0, 0), nullptr, 10)),
                FromBytea(PQgetvalue(r.get(), 0, 1)), std::strtoll(PQgetvalue(r.get(), 0, 2), nullptr, 10)};
}

DataWriteResult PostgresStorage::WriteUserData(const std::string& playerId,
                                               const std::map<std::string, std::string>& data, int maxKeys) {
  Lease c = Acquire();
  PgTransaction t(c);
  if (PQntuples(c->Run(kLockPlayer, {playerId}).get()) == 0) return DataWriteResult::NoSuchPlayer;
  for (const auto& [key, value] : data) c->Run(kUpsertData, {playerId, key, ByteaLiteral(value)});
  const long keys = std::strtol(PQgetvalue(c->Run(kCountData, {playerId}).get(), 0, 0), nullptr, 10);
  if (keys > maxKeys) return DataWriteResult::TooManyKeys;
  c->Control("COMMIT");
  t.Done();
  return DataWriteResult::Written;
}

std::optional<PlayerStanding> PostgresStorage::ReadPlayerStanding(const std::string& titleId,
                                                                  const std::string& playerId) {
  Lease c = Acquire();
  PgResult r = c->Run(kPlayerStanding, {titleId, playerId});
  if (PQntuples(r.get()) == 0) return std::nullopt;
  PlayerStanding standing;
  if (!PQgetisnull(r.get(), 0, 0)) standing.displayName = PQgetvalue(r.get(), 0, 0);
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    if (PQgetisnull(r.get(), i, 1)) continue;  // an account with no entries
    standing.entries.push_back(
        {PQgetvalue(r.get(), i, 1),
         static_cast<std::int32_t>(std::strtol(PQgetvalue(r.get(), i, 2), nullptr, 10)),
         std::strtoll(PQgetvalue(r.get(), i, 3), nullptr, 10),
         std::strtoll(PQgetvalue(r.get(), i, 4), nullptr, 10), PQgetvalue(r.get(), i, 5)[0] == 't'});
  }
  return standing;
}

std::map<std::string, std::string> PostgresStorage::ReadUserData(const std::string& playerId) {
  Lease c = Acquire();
  PgResult r = c->Run(kReadData, {playerId});
  std::map<std::string, std::string> out;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    out.emplace(PQgetvalue(r.get(), i, 0), FromBytea(PQgetvalue(r.get(), i, 1)));
  return out;
}

LimitCounters PostgresStorage::ReadLimitCounters(const std::vector<std::string>& keys) {
  Lease c = Acquire();
  PgResult r = c->Run(kReadCounters, {ArrayLiteral(keys)});
  LimitCounters out;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    out.counters.push_back({RealAt(r.get(), i, 0), RealAt(r.get(), i, 1), RealAt(r.get(), i, 2)});
    out.now = RealAt(r.get(), i, 3);
  }
  return out;
}

void PostgresStorage::AddToLimitCounter(const std::string& key, double perSecond, double backOffAbove,
                                        double maxBackOffSeconds) {
  Lease c = Acquire();
  c->Run(kAddToCounter, {key, Real(perSecond), Real(backOffAbove), Real(maxBackOffSeconds)});
}

void PostgresStorage::ForgetLimitCounters() {
  Lease c = Acquire();
  c->Run(kForgetCounters, {});
}

}  // namespace moto::backend
