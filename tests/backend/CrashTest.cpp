// motocross-server ended while many clients write: killed (SIGKILL), every
// write it acknowledged is in the database afterwards and the file is
// sound; stopped (SIGTERM, SIGINT), it ends at once, on its own, with the
// same promise kept.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/core/OpenStorage.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

using nlohmann::json;

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return verdict;
}

// A server on a SQLite file and writers who each raise their own best time
// and their own coin count until it goes; what each last heard 200 for
// must survive `end`.
class EndedUnderWriters : public ::testing::Test {
 protected:
  static constexpr int kWriters = 16;

  void WriteUntil(const std::function<void(ServerProcess&)>& end) {
    file_ = dir_.File("crash" + std::to_string(++round_) + ".db");
    title_ = UniqueTitle("crash");
    ServerProcess server("sqlite:" + file_, {"--title", title_, "--requests-per-minute", "1000000000"});
    ASSERT_TRUE(server.running());
    httplib::Client setup("127.0.0.1", server.port());
    for (int i = 0; i < kWriters; ++i) {
      auto r = setup.Post("/v1/register",
                          json{{"username", "crash" + std::to_string(i)}, {"password", "secret1"}}.dump(),
                          "application/json");
      ASSERT_TRUE(r && r->status == 200);
      const json body = json::parse(r->body);
      tickets_.push_back(body["ticket"]);
      ids_.push_back(body["playerId"]);
    }
    bestAcked_.assign(kWriters, INT_MIN);
    coinAcked_.assign(kWriters, -1);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
      writers.emplace_back([&, i] {
        httplib::Client http("127.0.0.1", server.port());
        http.set_read_timeout(2);
        const httplib::Headers auth = {{"Authorization", "Bearer " + tickets_[i]}};
        for (int k = 1;; ++k) {
          const bool coin = k % 2 == 0;
          const std::string body =
              coin ? json{{"data", {{"coin", std::to_string(k)}}}}.dump()
                   : json{{"statistics", {{{"name", "level1"}, {"value", -100000 + k}}}}}.dump();
          auto r =
              http.Post(coin ? "/v1/user-data/update" : "/v1/statistics", auth, body, "application/json");
          if (!r) return;  // the server is gone
          if (r->status != 200) continue;
          (coin ? coinAcked_[i] : bestAcked_[i]) = coin ? k : -100000 + k;
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    end(server);
    for (auto& w : writers) w.join();
  }

  void ExpectEveryAcknowledgedWrite() {
    EXPECT_EQ(IntegrityCheck(file_), "ok");
    auto storage = backend::OpenStorage("sqlite:" + file_);
    std::map<std::string, int> best;
    for (const auto& row : storage->ReadLeaderboard(title_, "level1", 0, 100)) best[row.playerId] = row.value;
    int acknowledged = 0;
    for (int i = 0; i < kWriters; ++i) {
      SCOPED_TRACE("writer " + std::to_string(i));
      if (bestAcked_[i] != INT_MIN) {
        ++acknowledged;
        ASSERT_EQ(best.count(ids_[i]), 1u);
        EXPECT_GE(best[ids_[i]], bestAcked_[i]);
      }
      if (coinAcked_[i] >= 0) {
        ++acknowledged;
        const auto data = storage->ReadUserData(ids_[i]);
        ASSERT_EQ(data.count("coin"), 1u);
        EXPECT_GE(std::stoi(data.at("coin")), coinAcked_[i]);
      }
    }
    EXPECT_GT(acknowledged, kWriters) << "the writers got few writes through before the end";
  }

  TempDir dir_;
  int round_ = 0;
  std::string file_, title_;
  std::vector<std::string> tickets_, ids_;
  std::vector<int> bestAcked_, coinAcked_;
};

TEST_F(EndedUnderWriters, KilledItLosesNoAcknowledgedWrite) {
  WriteUntil([](ServerProcess& server) { server.Kill(); });
  ExpectEveryAcknowledgedWrite();
}

// The writers hold their connections open (kept alive, a request always on
// its way): stopping must not wait for them to leave.
TEST_F(EndedUnderWriters, StoppedItEndsAtOnceAndCleanlyWithEveryAcknowledgedWrite) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    tickets_.clear();
    ids_.clear();
    int exitCode = -2;
    std::chrono::duration<double> took{};
    WriteUntil([&](ServerProcess& server) {
      const auto start = std::chrono::steady_clock::now();
      exitCode = server.Stop(signal);
      took = std::chrono::steady_clock::now() - start;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_LT(took.count(), 3.0) << "the server took its time to stop";
    ExpectEveryAcknowledgedWrite();
  }
}

}  // namespace
}  // namespace moto::test
