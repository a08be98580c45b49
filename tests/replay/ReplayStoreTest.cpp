// The replays folder keeps each level's best finished run and the last
// twenty, and survives a damaged file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "replay/ReplayStore.h"

namespace moto::replay {
namespace {

namespace fs = std::filesystem;

// Process id and test name together give each test its own folder, so tests running side by side
// do not see each other's runs. It is cleared before the test as well, in case an earlier one was
// cut short.
class ReplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("moto-replays-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static Replay Run(const std::string& level, bool finished, float time, int64_t at) {
    Replay r;
    r.info.level = level;
    r.info.finished = finished;
    r.info.raceTime = time;
    r.info.recordedAt = at;
    r.steps.assign(10, StepControls{32767, 0, 0, 0});
    return r;
  }

  fs::path dir_;
};

TEST_F(ReplayStoreTest, KeepsTheFastestFinishedRunAsBest) {
  ReplayStore store(dir_.string());
  // A negative bestAfter means that no best may exist yet.
  struct Step {
    bool finished;
    float time;
    float bestAfter;
  };
  const Step steps[] = {
      {false, 10.0f, -1.0f},                        // a lost run is never a best
      {true, 70.0f, 70.0f},  {true, 75.0f, 70.0f},  // slower: the best stays
      {false, 20.0f, 70.0f}, {true, 64.5f, 64.5f},
  };
  int64_t at = 1000;
  for (const Step& s : steps) {
    ASSERT_TRUE(store.Save(Run("lvl1", s.finished, s.time, at++)));
    const std::optional<Replay> best = store.Best("lvl1");
    if (s.bestAfter < 0) {
      EXPECT_FALSE(best);
    } else {
      ASSERT_TRUE(best);
      EXPECT_FLOAT_EQ(best->info.raceTime, s.bestAfter);
    }
  }
  EXPECT_FALSE(store.Best("lvl2"));
}

TEST_F(ReplayStoreTest, KeepsTheLastTwentyRunsNewestFirst) {
  ReplayStore store(dir_.string());
  // Five runs more than are kept. Halving i gives runs 0 and 1 the same second, 5000, so neither
  // the file names nor the order can rest on the time alone.
  for (int i = 0; i < 25; ++i)
    ASSERT_TRUE(store.Save(Run("lvl2", false, 1.0f + i, 5000 + i / 2)));  // two a second
  const std::vector<std::string> recent = store.Recent();
  ASSERT_EQ(recent.size(), ReplayStore::kRecentKept);
  const std::optional<Replay> newest = ReplayStore::Load(recent.front());
  ASSERT_TRUE(newest);
  EXPECT_FLOAT_EQ(newest->info.raceTime, 25.0f);
  // The last run has i = 24 and time 25; the oldest of the twenty kept has i = 5 and time 6.
  EXPECT_FLOAT_EQ(ReplayStore::Load(recent.back())->info.raceTime, 6.0f);
}

TEST_F(ReplayStoreTest, ADamagedBestIsSetAsideWithOneLine) {
  ReplayStore store(dir_.string());
  ASSERT_TRUE(store.Save(Run("lvl4", true, 50.0f, 1)));
  ASSERT_TRUE(WriteFileAtomic(store.BestPath("lvl4"), "MXRP garbage"));
  std::vector<std::string> lines;
  // The listener must be in place before Best reads the file, since that read logs the line.
  const int id = Log::AddListener([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  EXPECT_FALSE(store.Best("lvl4"));
  // The listener holds a reference to lines, so it has to go before lines does; removing it here
  // also leaves later saves out of the count.
  Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
  EXPECT_TRUE(fs::exists(store.BestPath("lvl4") + ".damaged"));
  // The next finished run becomes the best again.
  ASSERT_TRUE(store.Save(Run("lvl4", true, 55.0f, 2)));
  // 55 is slower than the lost 50, so it can only win if the damaged file no longer counts as a
  // best.
  EXPECT_FLOAT_EQ(store.Best("lvl4")->info.raceTime, 55.0f);
}

TEST_F(ReplayStoreTest, ALevelNameNeverLeavesTheFolder) {
  ReplayStore store(dir_.string());
  ASSERT_TRUE(store.Save(Run("../../escape", true, 30.0f, 3)));
  EXPECT_EQ(fs::path(store.BestPath("../../escape")).parent_path(), dir_);
  EXPECT_TRUE(store.Best("../../escape"));
  // This is where the name would lead if it were joined to the folder unchanged: two levels up.
  EXPECT_FALSE(fs::exists(dir_.parent_path().parent_path() / "escape.mxr"));
}

}  // namespace
}  // namespace moto::replay
