// The result panel's rewarded video end to end: a headless bot race of
// level 1, a script pressing the video button on the result panel, and the
// race's coins paid twice in the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace moto {
namespace {

using test::GameJson;

TEST(ResultVideo, PaysTheRacesCoinsASecondTime) {
  const ::moto::test::TempDir tmp;
  const std::string dir = tmp.path();
  std::filesystem::remove_all(dir);
  int status = 0;
  const std::string script = std::string(MOTO_SOURCE_DIR) + "/tests/ads/result_video.script";
  const auto report =
      GameJson("--headless --race 1 --bot --report - --script " + script + " --data-dir " + dir, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(report.contains("finished") && report.contains("coins"));
  ASSERT_TRUE(report["finished"].get<bool>());
  const int coins = report["coins"];
  EXPECT_GT(coins, 0);
  const auto save = GameJson("--print-save --data-dir " + dir, &status);
  ASSERT_TRUE(save.contains("coinData"));
  EXPECT_EQ(save["coinData"].get<int>(), 2 * coins);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace moto
