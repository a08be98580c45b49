// The result panel's rewarded video end to end: a headless bot race of
// level 1, a script pressing the video button on the result panel, and the
// race's coins paid twice in the save file.
#include <gtest/gtest.h>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/GameBinary.h"

namespace moto {
namespace {

std::string Game(const std::string& args, int* status) {
  const test::GameRun run = test::RunGameBinary(args);
  *status = run.status;
  return run.output;
}

TEST(ResultVideo, PaysTheRacesCoinsASecondTime) {
  const std::string dir = std::filesystem::temp_directory_path() / "moto-result-video";
  std::filesystem::remove_all(dir);
  int status = 0;
  const std::string script = std::string(MOTO_SOURCE_DIR) + "/tests/ads/result_video.script";
  const auto report = nlohmann::json::parse(
      Game("--headless --race 1 --bot --report - --script " + script + " --data-dir " + dir, &status));
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(report["finished"].get<bool>());
  const int coins = report["coins"];
  EXPECT_GT(coins, 0);
  const auto save = nlohmann::json::parse(Game("--print-save --data-dir " + dir, &status));
  EXPECT_EQ(save["coinData"].get<int>(), 2 * coins);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace moto
