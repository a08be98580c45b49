// motocross-server killed (SIGKILL) while many clients write: every write it
// acknowledged is in the database afterwards, and the file is sound.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <climits>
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

TEST(CrashTest, KilledUnderWritersItLosesNoAcknowledgedWrite) {
  TempDir dir;
  const std::string file = dir.File("crash.db");
  const std::string title = UniqueTitle("crash");
  constexpr int kWriters = 16;
  ServerProcess server("sqlite:" + file, {"--title", title, "--requests-per-minute", "1000000000"});
  ASSERT_TRUE(server.running());

  std::vector<std::string> tickets, ids;
  httplib::Client setup("127.0.0.1", server.port());
  for (int i = 0; i < kWriters; ++i) {
    auto r = setup.Post("/v1/register",
                        json{{"username", "crash" + std::to_string(i)}, {"password", "secret1"}}.dump(),
                        "application/json");
    ASSERT_TRUE(r && r->status == 200);
    const json body = json::parse(r->body);
    tickets.push_back(body["ticket"]);
    ids.push_back(body["playerId"]);
  }
  // Each writer raises its own best time and its own coin count; what it
  // last heard 200 for must survive.
  std::vector<int> bestAcked(kWriters, INT_MIN), coinAcked(kWriters, -1);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i)
    writers.emplace_back([&, i] {
      httplib::Client http("127.0.0.1", server.port());
      http.set_read_timeout(2);
      const httplib::Headers auth = {{"Authorization", "Bearer " + tickets[i]}};
      for (int k = 1;; ++k) {
        const bool coin = k % 2 == 0;
        const std::string body =
            coin ? json{{"data", {{"coin", std::to_string(k)}}}}.dump()
                 : json{{"statistics", {{{"name", "level1"}, {"value", -100000 + k}}}}}.dump();
        auto r = http.Post(coin ? "/v1/user-data/update" : "/v1/statistics", auth, body, "application/json");
        if (!r) return;  // the server is gone
        if (r->status != 200) continue;
        (coin ? coinAcked[i] : bestAcked[i]) = coin ? k : -100000 + k;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server.Kill();
  for (auto& w : writers) w.join();

  EXPECT_EQ(IntegrityCheck(file), "ok");
  auto storage = backend::OpenStorage("sqlite:" + file);
  std::map<std::string, int> best;
  for (const auto& row : storage->ReadLeaderboard(title, "level1", 0, 100)) best[row.playerId] = row.value;
  int acknowledged = 0;
  for (int i = 0; i < kWriters; ++i) {
    SCOPED_TRACE("writer " + std::to_string(i));
    if (bestAcked[i] != INT_MIN) {
      ++acknowledged;
      ASSERT_EQ(best.count(ids[i]), 1u);
      EXPECT_GE(best[ids[i]], bestAcked[i]);
    }
    if (coinAcked[i] >= 0) {
      ++acknowledged;
      const auto data = storage->ReadUserData(ids[i]);
      ASSERT_EQ(data.count("coin"), 1u);
      EXPECT_GE(std::stoi(data.at("coin")), coinAcked[i]);
    }
  }
  EXPECT_GT(acknowledged, kWriters) << "the writers got few writes through before the kill";
}

}  // namespace
}  // namespace moto::test
