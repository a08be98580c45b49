// A whole career race from a fresh data folder, ridden by the computer
// riders' driver through the game binary, the way CI and players run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace moto {
namespace {

using test::GameJson;

TEST(BotRace, LevelOneFinishesScoresAndKeepsTheBetterTime) {
  const ::moto::test::TempDir tmp;
  const std::string dir = tmp.path();
  std::filesystem::remove_all(dir);
  int status = 0;
  const auto first = GameJson("--headless --race 1 --bot --report - --data-dir " + dir, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(first.contains("finished") && first.contains("stars") && first.contains("time"));
  EXPECT_TRUE(first["finished"].get<bool>());
  EXPECT_FALSE(first["failed"].get<bool>());
  const int stars = first["stars"];
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 5);
  EXPECT_EQ(first["coins"].get<int>(), 50 * stars);
  const float time = first["time"];

  const auto save = GameJson("--print-save --data-dir " + dir, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(save.contains("besttimelevel1") && save.contains("coinData") &&
              save.contains("starcountlevel1"));
  EXPECT_FLOAT_EQ(save["besttimelevel1"].get<float>(), time);
  EXPECT_EQ(save["coinData"].get<int>(), 50 * stars);
  EXPECT_EQ(save["starcountlevel1"].get<int>(), stars);

  // The same ride again repeats exactly, so the best time stays and the
  // coins are paid a second time.
  const auto second = GameJson("--headless --race 1 --bot --report - --data-dir " + dir, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(second.contains("time"));
  EXPECT_FLOAT_EQ(second["time"].get<float>(), time);
  const auto again = GameJson("--print-save --data-dir " + dir, &status);
  ASSERT_TRUE(again.contains("besttimelevel1") && again.contains("coinData"));
  EXPECT_FLOAT_EQ(again["besttimelevel1"].get<float>(), time);
  EXPECT_EQ(again["coinData"].get<int>(), 100 * stars);
  std::filesystem::remove_all(dir);
}

TEST(BotRace, BadRaceArgumentsAreOneLine) {
  for (const char* args : {"--headless --race 21", "--headless --race 5 --free-ride", "--headless --bot"})
    EXPECT_EQ(test::RunGameBinary(args).status, 2) << args;
}

}  // namespace
}  // namespace moto

namespace moto {
namespace {

// The driver on bike 0 rides `race` (the game's race options) once, headless,
// from a data folder of its own; its report.
nlohmann::json DriverReport(const std::string& race, int* status) {
  const ::moto::test::TempDir tmp;
  return test::GameJson("--headless " + race + " --bot --report - --data-dir " + tmp.path(), status);
}

// Every authored career track is long enough for its star table, and one
// generated track per pack after the first (quarry, coast, forest, night
// canyon) is ridden as the calibration set its star times: the driver on the
// first bike finishes in the three- or four-star band, without losing the race.
class CareerTrack : public ::testing::TestWithParam<int> {};

TEST_P(CareerTrack, TheDriverOnBikeZeroEarnsThreeOrFourStars) {
  int status = 0;
  const auto report = DriverReport("--race " + std::to_string(GetParam()), &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(report.contains("stars") && report.contains("finished"));
  EXPECT_TRUE(report["finished"].get<bool>()) << report.dump();
  EXPECT_GE(report["stars"].get<int>(), 3) << report.dump();
  EXPECT_LE(report["stars"].get<int>(), 4) << report.dump();
}

INSTANTIATE_TEST_SUITE_P(AuthoredAndPacks, CareerTrack, ::testing::Values(1, 2, 3, 4, 6, 10, 14, 18));

// The free rides, the authored first and the generated ones: the driver on
// bike 0 rides the loop round to the finish (it once stuck where a banked
// corner ran out), and riding round at its pace earns neither a career's
// five stars nor nothing.
class FreeRideTrack : public ::testing::TestWithParam<int> {};

TEST_P(FreeRideTrack, TheDriverOnBikeZeroRidesItRoundWithoutFiveStars) {
  int status = 0;
  const auto report = DriverReport("--race " + std::to_string(GetParam()) + " --free-ride", &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(report.contains("stars") && report.contains("finished"));
  EXPECT_TRUE(report["finished"].get<bool>()) << report.dump();
  EXPECT_GE(report["stars"].get<int>(), 2) << report.dump();
  EXPECT_LE(report["stars"].get<int>(), 4) << report.dump();
}

INSTANTIATE_TEST_SUITE_P(FreeRides, FreeRideTrack, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace moto
