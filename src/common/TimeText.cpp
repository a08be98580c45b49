/*
 * Splits times into minutes, seconds and hundredths and joins them zero-padded; race times are
 * truncated from float, leaderboard times use integer division alone.
 */
#include "common/TimeText.h"

#include <cmath>

namespace moto {

ClockParts SplitRaceTime(float t) {
  ClockParts p;
  p.minutes = static_cast<int>(t / 60.0f);
  // Truncating keeps 59.999 at 59 seconds and 99 hundredths instead of showing 60.
  p.seconds = static_cast<int>(std::fmod(t, 60.0f));
  p.hundredths = static_cast<int>(std::fmod(t * 100.0f, 100.0f));
  return p;
}

std::string TwoDigits(int value) {
  std::string s = std::to_string(value);
  return s.size() == 1 ? "0" + s : s;
}

std::string FormatRaceTime(float t) {
  const ClockParts p = SplitRaceTime(t);
  return TwoDigits(p.minutes) + ":" + TwoDigits(p.seconds) + ":" + TwoDigits(p.hundredths);
}

std::string FormatBestTime(float t) { return t == 0.0f ? "--:--:--" : FormatRaceTime(t); }

std::string FormatLeaderboardTime(std::int64_t t) {
  // Remainders keep the sign: -5 would otherwise print "-5" as its hundredths.
  if (t < 0) t = 0;
  const std::int64_t s = t / 100;
  return TwoDigits(static_cast<int>(s / 60)) + ":" + TwoDigits(static_cast<int>(s % 60)) + ":" +
         TwoDigits(static_cast<int>(t % 100));
}

}  // namespace moto
