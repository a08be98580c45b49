// Riding a replay from the command line: --verify-replay rides it again
// headless and says whether it gives the result it claims; --watch plays it
// in its race scene. Both ride in a scratch data folder, so a replay never
// touches the player's progress.
#pragma once

#include <optional>
#include <string>

#include "replay/ReplayFile.h"

namespace moto {

// The replay named on the command line; nothing, with a one-line reason, when
// it cannot be read.
std::optional<replay::Replay> ReadReplayFile(const std::string& path, std::string* error);

struct ReplayVerdict {
  bool matches = false;
  std::string reason;  // why not, one line; "" when it matches
  float time = 0.0f;   // what the ride gave, s
  bool finished = false;
};

// The claimed run against what riding it again gave (nothing: the race
// never started).
ReplayVerdict JudgeReplay(const replay::Replay& claimed, const std::optional<replay::Replay>& ridden);
// {"level":..,"claimedTime":..,"time":..,"finished":..,"matches":..,"reason":..}
std::string VerdictJson(const replay::Replay& claimed, const ReplayVerdict& verdict);

// A folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace moto
