// Race times as the player reads them: minutes, seconds and hundredths, each
// at least two digits, joined by ":" (mm:ss:hh).
#pragma once

#include <cstdint>
#include <string>

namespace moto {

// The three numbers the race screen shows for a race time T in seconds:
// (int)(T / 60), (int) fmod(T, 60) and (int) fmod(T * 100, 100), all
// truncating, computed in float as the clock itself is kept.
struct ClockParts {
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};
ClockParts SplitRaceTime(float seconds);

// A number with a leading "0" when it has one digit ("7" -> "07"; "123" stays).
std::string TwoDigits(int value);

// mm:ss:hh of a race time in seconds, e.g. 127.45 -> "02:07:45"; minutes of
// three digits stay three digits.
std::string FormatRaceTime(float seconds);

// The best-time board's text: "--:--:--" for a level without a time (0).
std::string FormatBestTime(float seconds);

// mm:ss:hh of a leaderboard time in whole hundredths of a second
// (12345 -> "02:03:45"). A negative time, which no real run has, reads as 0.
std::string FormatLeaderboardTime(std::int64_t hundredths);

}  // namespace moto
