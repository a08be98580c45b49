// Race clocks, result times, the best-time board and leaderboard times as
// the player reads them.
#include <gtest/gtest.h>

#include "common/TimeText.h"

namespace moto {
namespace {

TEST(RaceClock, SplitsIntoMinutesSecondsAndHundredths) {
  const struct {
    float t;
    int m, s, h;
  } cases[] = {
      {65.25f, 1, 5, 25},   {600.5f, 10, 0, 50},
      {0.0f, 0, 0, 0},      {1.999f, 0, 1, 99},  // truncated, never rounded up to the next second
      {9000.0f, 150, 0, 0},
  };
  for (const auto& c : cases) {
    const ClockParts p = SplitRaceTime(c.t);
    EXPECT_EQ(p.minutes, c.m) << c.t;
    EXPECT_EQ(p.seconds, c.s) << c.t;
    EXPECT_EQ(p.hundredths, c.h) << c.t;
  }
}

TEST(RaceClock, TextsHaveAtLeastTwoDigits) {
  const struct {
    float t;
    const char* text;
  } cases[] = {
      {65.25f, "01:05:25"}, {600.5f, "10:00:50"},
      {75.5f, "01:15:50"},  {6000.5f, "100:00:50"},  // three-digit minutes stay three digits
      {3.0f, "00:03:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRaceTime(c.t), c.text) << c.t;
}

TEST(BestTimeBoard, ShowsDashesForALevelWithoutATime) {
  EXPECT_EQ(FormatBestTime(0.0f), "--:--:--");
  EXPECT_EQ(FormatBestTime(75.5f), "01:15:50");
}

TEST(LeaderboardTime, ReadsWholeHundredths) {
  const struct {
    long long hundredths;
    const char* text;
  } cases[] = {
      {12345, "02:03:45"},
      {300, "00:03:00"},
      {6000, "01:00:00"},
      {299, "00:02:99"},  // 2.99 s, not five minutes
      {5, "00:00:05"},
      {-7, "00:00:00"},                // a positive board value negated: no run has it
      {2147483648LL, "357913:56:48"},  // the negation of the lowest 32-bit value
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLeaderboardTime(c.hundredths), c.text) << c.hundredths;
}

}  // namespace
}  // namespace moto
