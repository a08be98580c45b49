// The embedded store: one SQLite file, used by the game on the device and
// by a server that fits on one machine. Reads run on a pool of connections
// beside the one writer (WAL); writes are committed in groups by a writer
// thread, each call returning once its write is durable. Several processes
// may share the file (writers wait their turn).
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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
  bool SetPasswordHash(const std::string& playerId, const std::string& passwordHash) override;
  std::optional<std::uint64_t> BoardVersion(const std::string& titleId,
                                            const std::string& statistic) override;
  void InsertTicket(const std::string& ticketHash, const TicketRow& ticket) override;
  std::optional<TicketRow> FindTicket(const std::string& ticketHash) override;
  void DeleteExpiredTickets(const std::string& titleId, std::int64_t now) override;
  void DeletePlayerTickets(const std::string& playerId) override;
  void SetDisplayName(const std::string& playerId, const std::string& displayName) override;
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

 private:
  class Statement;
  class Connection;
  class Reader;
  struct Write;
  enum Sql : int;
  static constexpr int kMaxReaders = 256;

  // Runs `body` in the next group commit; its result once committed.
  int Submit(std::function<int(Connection&, bool& keep)> body);
  void WriteLoop();
  void CheckpointLoop();
  void RunGroup(std::vector<Write>& group);
  static std::optional<AccountRow> ReadAccount(Statement& s);

  std::string path_;
  std::unique_ptr<Connection> writer_;

  std::mutex readersMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;
  int openReaders_ = 0;

  std::mutex writesMutex_;
  std::condition_variable writesReady_;
  std::deque<Write> writes_;
  bool stopping_ = false;
  std::thread writerThread_;
  std::unique_ptr<Connection> checkpointer_;
  std::condition_variable checkpointWake_;  // only to stop it
  std::thread checkpointThread_;

  // Connections that only ask whether anyone has committed since they last
  // asked (one a thread, up to kWatches threads), and the last change seen
  // of each board: its number in the store's sequence of board changes.
  using CommitMark = std::array<std::uint64_t, 6>;
  struct Watch {
    std::mutex mutex;
    std::unique_ptr<Connection> c;
    std::int64_t seen = -1;  // PRAGMA data_version when last asked
    CommitMark mark{};       // the commit mark read just before that
    bool marked = false;
  };
  // The header of the database's shared-memory index ("FILE-shm", mapped
  // read-only; null when there is none): every commit of any connection in
  // any process rewrites it, with a counter of transactions among its
  // fields. While it reads as it did, nothing was committed, and a watch
  // need not ask its connection (which costs file locks and a stat).
  CommitMark ReadCommitMark() const;
  void MapCommitMark();
  const std::uint64_t* commitMark_ = nullptr;
  std::size_t commitMarkBytes_ = 0;
  static constexpr std::size_t kWatches = 64;
  static constexpr std::size_t kMaxBoards = 1 << 16;
  Watch& WatchOfThisThread();
  void FollowBoardChanges(Connection& c);
  static void MarkBoard(Connection& c, const std::string& titleId, const std::string& statistic);
  std::array<Watch, kWatches> watches_;
  std::shared_mutex boardsMutex_;
  std::map<std::tuple<std::string, std::string>, std::int64_t, std::less<>> boardSeq_;
  std::int64_t lastSeq_ = 0;
  std::int64_t boardsFloor_ = 0;  // every board's number after the map was emptied
};

}  // namespace moto::backend
