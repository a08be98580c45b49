#include "backend/core/SqliteStorage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <shared_mutex>
#include <string_view>
#include <utility>

namespace moto::backend {

// Durability: WAL with synchronous=FULL syncs the log at every commit, so a
// registration, purchase or best time the service has confirmed survives a
// power cut, not only a crash of the process (NORMAL may lose the last
// commits on power loss). Writes are grouped: one writer thread commits
// every write waiting at that moment in one transaction (each in a savepoint
// of its own), so many writers share one sync, and each caller hears back
// only once its write is committed.
//
// Reads never wait for writes: each runs on a read connection of its own
// from a small pool, and WAL lets readers see the last commit while the
// writer works.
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
CREATE INDEX IF NOT EXISTS tickets_player ON tickets (player_id);
CREATE TABLE IF NOT EXISTS statistics (
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached_at INTEGER NOT NULL,
  PRIMARY KEY (title_id, name, player_id));
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (title_id, name, value DESC, reached_at, player_id);
CREATE INDEX IF NOT EXISTS statistics_player ON statistics (title_id, player_id);
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key));
CREATE TABLE IF NOT EXISTS board_changes (
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY (title_id, name));
CREATE INDEX IF NOT EXISTS board_changes_seq ON board_changes (seq);
CREATE TABLE IF NOT EXISTS runs (
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  replay BLOB NOT NULL,
  reached_at INTEGER NOT NULL,
  PRIMARY KEY (title_id, name, player_id));
)sql";

// Every statement the store runs; values are always bound, never spliced.
constexpr std::array kStatements = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT one_write",
    "RELEASE one_write",
    "ROLLBACK TO one_write",
    "SELECT player_id, title_id, username, username_key, password_hash, banned FROM accounts "
    "WHERE title_id = ?1 AND username_key = ?2",
    "SELECT player_id, title_id, username, username_key, password_hash, banned FROM accounts WHERE player_id "
    "= ?1",
    "INSERT INTO accounts (player_id, title_id, username, username_key, password_hash, banned, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT DO NOTHING",
    "UPDATE accounts SET banned = ?2 WHERE player_id = ?1",
    "UPDATE accounts SET password_hash = ?2 WHERE player_id = ?1",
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
    // The page is cut from the rank index alone (it covers the inner query),
    // and only its rows are joined to their accounts: skipping `start`
    // entries reads no account row, so a deep page costs little more than
    // the top ten.
    // An entry is verified when the player's checked run has its value.
    "SELECT s.player_id, a.display_name, s.value, s.reached_at, r.player_id IS NOT NULL FROM (SELECT "
    "player_id, value, reached_at FROM statistics "
    "WHERE title_id = ?1 AND name = ?2 ORDER BY value DESC, reached_at, player_id LIMIT ?4 OFFSET ?3) s "
    "JOIN accounts a ON a.player_id = s.player_id "
    "LEFT JOIN runs r ON r.title_id = ?1 AND r.name = ?2 AND r.player_id = s.player_id AND r.value = s.value "
    "ORDER BY s.value DESC, s.reached_at, s.player_id",
    "INSERT INTO user_data (player_id, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value",
    "SELECT COUNT(*) FROM user_data WHERE player_id = ?1",
    "SELECT key, value FROM user_data WHERE player_id = ?1 ORDER BY key",
    // A player's entries and the number ranked above each: a count over
    // the rank index, as deep as the place (pages are cached).
    "SELECT a.display_name, s.name, s.value, s.reached_at, (SELECT COUNT(*) FROM statistics o "
    "WHERE o.title_id = s.title_id AND o.name = s.name AND (o.value > s.value OR (o.value = s.value AND "
    "(o.reached_at < s.reached_at OR (o.reached_at = s.reached_at AND o.player_id < s.player_id))))), "
    "EXISTS (SELECT 1 FROM runs r WHERE r.title_id = s.title_id AND r.name = s.name AND r.player_id = "
    "s.player_id AND r.value = s.value) "
    "FROM accounts a LEFT JOIN statistics s ON s.title_id = a.title_id AND s.player_id = a.player_id "
    "WHERE a.title_id = ?1 AND a.player_id = ?2 ORDER BY s.name",
    "INSERT INTO runs (title_id, name, player_id, value, replay, reached_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT (title_id, name, player_id) DO UPDATE SET value = excluded.value, replay = excluded.replay, "
    "reached_at = excluded.reached_at WHERE excluded.value > runs.value",
    "SELECT value, replay, reached_at FROM runs WHERE title_id = ?1 AND name = ?2 AND player_id = ?3",
    // Changes when another connection (of any process) has committed.
    "PRAGMA data_version",
    "DELETE FROM tickets WHERE player_id = ?1",
    // A board changed in this transaction: the next number of the store's
    // sequence of board changes, which every commit's readers follow.
    "INSERT INTO board_changes (title_id, name, seq) VALUES (?1, ?2, (SELECT COALESCE(MAX(seq), 0) + 1 FROM "
    "board_changes)) ON CONFLICT (title_id, name) DO UPDATE SET seq = excluded.seq",
    // Every board the player is on (a new display name).
    "INSERT INTO board_changes (title_id, name, seq) SELECT title_id, name, (SELECT COALESCE(MAX(seq), 0) + "
    "1 "
    "FROM board_changes) FROM statistics WHERE player_id = ?1 "
    "ON CONFLICT (title_id, name) DO UPDATE SET seq = excluded.seq",
    "SELECT title_id, name, seq FROM board_changes WHERE seq > ?1",
};

}  // namespace

enum SqliteStorage::Sql : int {
  kBegin,
  kCommit,
  kRollback,
  kSavepoint,
  kRelease,
  kRollbackTo,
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
  kKeepRun,
  kReadRun,
  kDataVersion,
  kDeletePlayerTickets,
  kMarkBoard,
  kMarkPlayersBoards,
  kBoardChanges,
};

// One SQLite connection with every statement prepared; used by one thread
// at a time.
class SqliteStorage::Connection {
 public:
  Connection(const std::string& path, bool createSchema) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StorageError("cannot open database " + path + ": " + reason);
    }
    try {
      // A second process may hold the write lock for a moment; wait, not fail.
      sqlite3_busy_timeout(db_, 5000);
      if (createSchema) {
        Exec("PRAGMA journal_mode=WAL");
        Exec(kSchema);
      }
      Exec("PRAGMA synchronous=FULL");
      for (const char* sql : kStatements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
          Fail("prepare");
        statements_.push_back(s);
      }
    } catch (...) {
      Finish();
      throw;
    }
  }
  ~Connection() { Finish(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Statement Use(Sql sql);
  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string reason = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw StorageError("database set-up failed: " + reason);
    }
  }
  [[noreturn]] void Fail(const char* what) {
    throw StorageError(std::string("database ") + what + " failed: " + sqlite3_errmsg(db_));
  }
  // Copies what the log holds beyond the oldest reader into the database,
  // without waiting for anyone. A log longer than `restartFrames` is then
  // copied whole and started again from the top: that waits (the busy
  // time-out) for the writer and for the readers to leave it, which they
  // never all do by themselves while writes keep coming, and without which
  // the log grows for as long as they do.
  void Checkpoint(int restartFrames) {
    int logFrames = 0;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
    if (logFrames > restartFrames)
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  // Runs a statement that carries no values, ignoring how it ends (a
  // rollback after a failure).
  void Quietly(Sql sql) {
    sqlite3_step(statements_[sql]);
    sqlite3_reset(statements_[sql]);
  }

 private:
  void Finish() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// A prepared statement in use: bound on the way in, reset on the way out.
class SqliteStorage::Statement {
 public:
  Statement(Connection& owner, sqlite3_stmt* s) : owner_(owner), s_(s) {}
  ~Statement() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Statement& Bind(int i, const std::string& text) {
    Check(sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindBlob(int i, const std::string& bytes) {
    Check(sqlite3_bind_blob(s_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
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
  std::string Blob(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column))) : std::string();
  }
  bool IsNull(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
  std::int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
  int Changes() const { return sqlite3_changes(sqlite3_db_handle(s_)); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) owner_.Fail("bind");
  }
  Connection& owner_;
  sqlite3_stmt* s_;
};

SqliteStorage::Statement SqliteStorage::Connection::Use(Sql sql) {
  return Statement(*this, statements_[sql]);
}

// A read connection taken from the pool for one call.
class SqliteStorage::Reader {
 public:
  explicit Reader(SqliteStorage& owner) : owner_(owner) {
    std::unique_lock lock(owner_.readersMutex_);
    owner_.readerFree_.wait(
        lock, [&] { return !owner_.idleReaders_.empty() || owner_.openReaders_ < kMaxReaders; });
    if (!owner_.idleReaders_.empty()) {
      c_ = std::move(owner_.idleReaders_.back());
      owner_.idleReaders_.pop_back();
      return;
    }
    ++owner_.openReaders_;
    lock.unlock();
    try {
      c_ = std::make_unique<Connection>(owner_.path_, false);
    } catch (...) {
      std::lock_guard relock(owner_.readersMutex_);
      --owner_.openReaders_;
      owner_.readerFree_.notify_one();
      throw;
    }
  }
  ~Reader() {
    std::lock_guard lock(owner_.readersMutex_);
    owner_.idleReaders_.push_back(std::move(c_));
    owner_.readerFree_.notify_one();
  }
  Connection* operator->() { return c_.get(); }

 private:
  SqliteStorage& owner_;
  std::unique_ptr<Connection> c_;
};

// A write waiting for the writer thread, and what came of it.
struct SqliteStorage::Write {
  std::function<int(Connection&, bool& keep)> body;
  std::promise<int> done;
};

SqliteStorage::SqliteStorage(const std::string& path) : path_(path) {
  // SQLite's allocation statistics take one lock around every allocation of
  // every connection: reads on many threads would queue on it.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  writer_ = std::make_unique<Connection>(path, true);
  // Checkpoints (copying the log into the database, with its own syncs) run
  // on a thread of their own, not inside a commit that writers wait for.
  writer_->Exec("PRAGMA wal_autocheckpoint=0");
  MapCommitMark();
  checkpointer_ = std::make_unique<Connection>(path, false);
  writerThread_ = std::thread([this] { WriteLoop(); });
  checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStorage::~SqliteStorage() {
  {
    std::lock_guard lock(writesMutex_);
    stopping_ = true;
  }
  writesReady_.notify_one();
  checkpointWake_.notify_one();
  writerThread_.join();
  checkpointThread_.join();
  if (commitMark_) munmap(const_cast<std::uint64_t*>(commitMark_), commitMarkBytes_);
}

// Once a second, what the log holds beyond the oldest reader goes into the
// database (PASSIVE: it never waits for readers or the writer); beyond 64
// MiB of log it starts again (measured: 336 MB of log in 6 s of the load
// bench's mix without this).
void SqliteStorage::CheckpointLoop() {
  constexpr int kRestartFrames = 16384;  // of 4 KiB pages
  for (;;) {
    {
      std::unique_lock lock(writesMutex_);
      if (checkpointWake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; })) return;
    }
    checkpointer_->Checkpoint(kRestartFrames);
  }
}

int SqliteStorage::Submit(std::function<int(Connection&, bool& keep)> body) {
  Write w{std::move(body), {}};
  std::future<int> result = w.done.get_future();
  {
    std::lock_guard lock(writesMutex_);
    writes_.push_back(std::move(w));
  }
  writesReady_.notify_one();
  return result.get();
}

// Takes every write waiting (up to a bound), runs each in a savepoint so one
// that fails or is refused leaves the others, commits once, then answers
// them all: a write is acknowledged only after the commit that holds it.
void SqliteStorage::WriteLoop() {
  constexpr std::size_t kMaxGroup = 512;
  for (;;) {
    std::vector<Write> group;
    {
      std::unique_lock lock(writesMutex_);
      writesReady_.wait(lock, [&] { return stopping_ || !writes_.empty(); });
      if (writes_.empty()) return;  // stopping, nothing left
      while (!writes_.empty() && group.size() < kMaxGroup) {
        group.push_back(std::move(writes_.front()));
        writes_.pop_front();
      }
    }
    RunGroup(group);
  }
}

void SqliteStorage::RunGroup(std::vector<Write>& group) {
  Connection& c = *writer_;
  std::vector<int> results(group.size(), 0);
  std::vector<std::exception_ptr> failures(group.size());
  try {
    c.Use(kBegin).Step();
    for (std::size_t i = 0; i < group.size(); ++i) {
      c.Use(kSavepoint).Step();
      bool keep = true;
      try {
        results[i] = group[i].body(c, keep);
      } catch (...) {
        failures[i] = std::current_exception();
        keep = false;
      }
      if (!keep) c.Quietly(kRollbackTo);
      c.Quietly(kRelease);
    }
    c.Use(kCommit).Step();
  } catch (...) {
    c.Quietly(kRollback);
    const std::exception_ptr all = std::current_exception();
    for (Write& w : group) w.done.set_exception(all);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (failures[i])
      group[i].done.set_exception(failures[i]);
    else
      group[i].done.set_value(results[i]);
  }
}

// Each thread asks a connection of its own whether anyone (any connection,
// any process) has committed since that connection last asked; only then
// does it read which boards the commits changed. A cached read thus costs
// one statement that reads no table, and takes no lock another thread holds.
SqliteStorage::Watch& SqliteStorage::WatchOfThisThread() {
  static std::atomic<unsigned> threads{0};
  thread_local const unsigned mine = threads++;
  return watches_[mine % kWatches];
}

std::optional<std::uint64_t> SqliteStorage::BoardVersion(const std::string& titleId,
                                                         const std::string& statistic) {
  Watch& w = WatchOfThisThread();
  {
    std::lock_guard lock(w.mutex);
    // Read before asking: a commit after this read changes the mark, so the
    // next call asks again even if this one's answer came before it.
    const CommitMark mark = ReadCommitMark();
    if (!(w.marked && commitMark_ && mark == w.mark)) {
      if (!w.c) w.c = std::make_unique<Connection>(path_, false);
      std::int64_t seen = 0;
      {
        Statement s = w.c->Use(kDataVersion);
        if (!s.Step()) w.c->Fail("data_version");
        seen = s.Int(0);
      }
      if (seen != w.seen) {
        FollowBoardChanges(*w.c);
        w.seen = seen;
      }
      w.mark = mark;
      w.marked = true;
    }
  }
  std::shared_lock lock(boardsMutex_);
  const auto found = boardSeq_.find(std::tuple<std::string_view, std::string_view>(titleId, statistic));
  return static_cast<std::uint64_t>(std::max(boardsFloor_, found == boardSeq_.end() ? 0 : found->second));
}

// The -shm file exists once the database is in WAL mode and a connection
// has used it (the writer's schema transaction): SQLite keeps it, at its
// size, while any connection has the database open, and this storage's
// own connections are open for as long as the mapping. Without one (no
// shared memory on this file system) every call asks its connection.
void SqliteStorage::MapCommitMark() {
  const int fd = open((path_ + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  constexpr std::size_t kBytes = sizeof(CommitMark);
  if (fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kBytes)) {
    void* at = mmap(nullptr, kBytes, PROT_READ, MAP_SHARED, fd, 0);
    if (at != MAP_FAILED) {
      commitMark_ = static_cast<const std::uint64_t*>(at);
      commitMarkBytes_ = kBytes;
    }
  }
  close(fd);
}

SqliteStorage::CommitMark SqliteStorage::ReadCommitMark() const {
  CommitMark mark{};
  if (!commitMark_) return mark;
  // Another process writes it: word by word, each read once. A read torn
  // across a commit only differs, and differing only means asking.
  for (std::size_t i = 0; i < mark.size(); ++i) mark[i] = __atomic_load_n(commitMark_ + i, __ATOMIC_ACQUIRE);
  return mark;
}

// The boards changed since the last change any thread took in. Threads may
// take the same change in twice: a board's number only ever rises.
void SqliteStorage::FollowBoardChanges(Connection& c) {
  std::int64_t since = 0;
  {
    std::shared_lock lock(boardsMutex_);
    since = lastSeq_;
  }
  std::vector<std::pair<std::tuple<std::string, std::string>, std::int64_t>> changed;
  {
    Statement s = c.Use(kBoardChanges);
    s.Bind(1, since);
    while (s.Step()) changed.push_back({{s.Text(0), s.Text(1)}, s.Int(2)});
  }
  if (changed.empty()) return;
  std::unique_lock lock(boardsMutex_);
  // Any number of boards may be made up by clients: beyond a bound, every
  // board starts again from the last change (pages kept before miss once).
  if (boardSeq_.size() + changed.size() > kMaxBoards) {
    boardSeq_.clear();
    boardsFloor_ = lastSeq_;
  }
  for (auto& [board, seq] : changed) {
    std::int64_t& kept = boardSeq_[std::move(board)];
    kept = std::max(kept, seq);
    lastSeq_ = std::max(lastSeq_, seq);
  }
}

void SqliteStorage::MarkBoard(Connection& c, const std::string& titleId, const std::string& statistic) {
  c.Use(kMarkBoard).Bind(1, titleId).Bind(2, statistic).Step();
}

std::optional<AccountRow> SqliteStorage::ReadAccount(Statement& s) {
  if (!s.Step()) return std::nullopt;
  return AccountRow{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Int(5) != 0};
}

std::optional<AccountRow> SqliteStorage::FindAccount(const std::string& titleId,
                                                     const std::string& usernameKey) {
  Reader r(*this);
  Statement s = r->Use(kFindAccount);
  s.Bind(1, titleId).Bind(2, usernameKey);
  return ReadAccount(s);
}

std::optional<AccountRow> SqliteStorage::FindAccountById(const std::string& playerId) {
  Reader r(*this);
  Statement s = r->Use(kFindAccountById);
  s.Bind(1, playerId);
  return ReadAccount(s);
}

bool SqliteStorage::InsertAccount(const AccountRow& a, std::int64_t now) {
  return Submit([&](Connection& c, bool&) {
           Statement s = c.Use(kInsertAccount);
           s.Bind(1, a.playerId)
               .Bind(2, a.titleId)
               .Bind(3, a.username)
               .Bind(4, a.usernameKey)
               .Bind(5, a.passwordHash);
           s.Bind(6, std::int64_t{a.banned}).Bind(7, now);
           bool constrained = false;
           s.StepConstraint(constrained);
           return !constrained && s.Changes() == 1 ? 1 : 0;
         }) == 1;
}

bool SqliteStorage::SetBanned(const std::string& playerId, bool banned) {
  return Submit([&](Connection& c, bool&) {
           Statement s = c.Use(kSetBanned);
           s.Bind(1, playerId).Bind(2, std::int64_t{banned});
           s.Step();
           return s.Changes();
         }) == 1;
}

bool SqliteStorage::SetPasswordHash(const std::string& playerId, const std::string& passwordHash) {
  return Submit([&](Connection& c, bool&) {
           Statement s = c.Use(kSetPasswordHash);
           s.Bind(1, playerId).Bind(2, passwordHash);
           s.Step();
           return s.Changes();
         }) == 1;
}

void SqliteStorage::InsertTicket(const std::string& ticketHash, const TicketRow& t) {
  Submit([&](Connection& c, bool&) {
    c.Use(kInsertTicket)
        .Bind(1, ticketHash)
        .Bind(2, t.playerId)
        .Bind(3, t.titleId)
        .Bind(4, t.expiresAt)
        .Step();
    return 0;
  });
}

std::optional<TicketRow> SqliteStorage::FindTicket(const std::string& ticketHash) {
  Reader r(*this);
  Statement s = r->Use(kFindTicket);
  s.Bind(1, ticketHash);
  if (!s.Step()) return std::nullopt;
  return TicketRow{s.Text(0), s.Text(1), s.Int(2)};
}

void SqliteStorage::DeleteExpiredTickets(const std::string& titleId, std::int64_t now) {
  Submit([&](Connection& c, bool&) {
    c.Use(kDeleteTickets).Bind(1, now).Bind(2, titleId).Step();
    return 0;
  });
}

void SqliteStorage::DeletePlayerTickets(const std::string& playerId) {
  Submit([&](Connection& c, bool&) {
    c.Use(kDeletePlayerTickets).Bind(1, playerId).Step();
    return 0;
  });
}

void SqliteStorage::SetDisplayName(const std::string& playerId, const std::string& displayName) {
  Submit([&](Connection& c, bool&) {
    c.Use(kSetDisplayName).Bind(1, playerId).Bind(2, displayName).Step();
    c.Use(kMarkPlayersBoards).Bind(1, playerId).Step();
    return 0;
  });
}

void SqliteStorage::WriteStatistics(const std::string& titleId, const std::string& playerId,
                                    const std::vector<StatisticWrite>& values, bool keepBest,
                                    std::int64_t at) {
  Submit([&](Connection& c, bool&) {
    for (const StatisticWrite& v : values) {
      bool changed = false;
      {
        Statement s = c.Use(keepBest ? kKeepBest : kOverwrite);
        s.Bind(1, titleId).Bind(2, v.name).Bind(3, playerId).Bind(4, std::int64_t{v.value}).Bind(5, at);
        s.Step();
        changed = s.Changes() > 0;  // a time no better than the best leaves the board as it was
      }
      if (changed) MarkBoard(c, titleId, v.name);
    }
    return 0;
  });
}

std::vector<LeaderboardRow> SqliteStorage::ReadLeaderboard(const std::string& titleId,
                                                           const std::string& statistic, int start, int max) {
  Reader r(*this);
  Statement s = r->Use(kLeaderboard);
  s.Bind(1, titleId).Bind(2, statistic).Bind(3, std::int64_t{start}).Bind(4, std::int64_t{max});
  std::vector<LeaderboardRow> rows;
  while (s.Step()) {
    LeaderboardRow row{s.Text(0), std::nullopt, static_cast<std::int32_t>(s.Int(2)), s.Int(3), s.Int(4) != 0};
    if (!s.IsNull(1)) row.displayName = s.Text(1);
    rows.push_back(std::move(row));
  }
  return rows;
}

void SqliteStorage::WriteVerifiedRun(const std::string& titleId, const std::string& playerId,
                                     const std::string& statistic, std::int32_t value,
                                     const std::string& replay, std::int64_t at) {
  Submit([&](Connection& c, bool&) {
    c.Use(kKeepRun)
        .Bind(1, titleId)
        .Bind(2, statistic)
        .Bind(3, playerId)
        .Bind(4, std::int64_t{value})
        .BindBlob(5, replay)
        .Bind(6, at)
        .Step();
    c.Use(kKeepBest)
        .Bind(1, titleId)
        .Bind(2, statistic)
        .Bind(3, playerId)
        .Bind(4, std::int64_t{value})
        .Bind(5, at)
        .Step();
    MarkBoard(c, titleId, statistic);  // the entry, or only its checked-run mark
    return 0;
  });
}

std::optional<RunRow> SqliteStorage::ReadRun(const std::string& titleId, const std::string& statistic,
                                             const std::string& playerId) {
  Reader r(*this);
  Statement s = r->Use(kReadRun);
  s.Bind(1, titleId).Bind(2, statistic).Bind(3, playerId);
  if (!s.Step()) return std::nullopt;
  return RunRow{static_cast<std::int32_t>(s.Int(0)), s.Blob(1), s.Int(2)};
}

DataWriteResult SqliteStorage::WriteUserData(const std::string& playerId,
                                             const std::map<std::string, std::string>& data, int maxKeys) {
  return static_cast<DataWriteResult>(Submit([&](Connection& c, bool& keep) {
    {
      Statement s = c.Use(kFindAccountById);
      s.Bind(1, playerId);
      if (!s.Step()) return static_cast<int>(DataWriteResult::NoSuchPlayer);
    }
    for (const auto& [key, value] : data)
      c.Use(kUpsertData).Bind(1, playerId).Bind(2, key).Bind(3, value).Step();
    Statement count = c.Use(kCountData);
    count.Bind(1, playerId);
    count.Step();
    if (count.Int(0) > maxKeys) {
      keep = false;  // the whole update is refused
      return static_cast<int>(DataWriteResult::TooManyKeys);
    }
    return static_cast<int>(DataWriteResult::Written);
  }));
}

std::optional<PlayerStanding> SqliteStorage::ReadPlayerStanding(const std::string& titleId,
                                                                const std::string& playerId) {
  Reader r(*this);
  Statement s = r->Use(kPlayerStanding);
  s.Bind(1, titleId).Bind(2, playerId);
  std::optional<PlayerStanding> standing;
  while (s.Step()) {
    if (!standing) {
      standing.emplace();
      if (!s.IsNull(0)) standing->displayName = s.Text(0);
    }
    if (s.IsNull(1)) continue;  // an account with no entries
    standing->entries.push_back(
        {s.Text(1), static_cast<std::int32_t>(s.Int(2)), s.Int(3), s.Int(4), s.Int(5) != 0});
  }
  return standing;
}

std::map<std::string, std::string> SqliteStorage::ReadUserData(const std::string& playerId) {
  Reader r(*this);
  Statement s = r->Use(kReadData);
  s.Bind(1, playerId);
  std::map<std::string, std::string> out;
  while (s.Step()) out.emplace(s.Text(0), s.Text(1));
  return out;
}

}  // namespace moto::backend
