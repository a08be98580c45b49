#include "app/ReplayRuns.h"

#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "replay/SimulationVersion.h"

namespace moto {

using replay::Replay;

std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes || !FileExists(path)) {
    *error = "cannot be read";
    return std::nullopt;
  }
  return replay::Decode(*bytes, error);
}

ReplayVerdict JudgeReplay(const Replay& claimed, const std::optional<Replay>& ridden) {
  ReplayVerdict v;
  if (claimed.info.simVersion != replay::kSimulationVersion) {
    v.reason = "made by a build whose race simulation differs from this one";
    return v;
  }
  if (!ridden) {
    v.reason = "the race never started";
    return v;
  }
  v.time = ridden->info.raceTime;
  v.finished = ridden->info.finished;
  if (ridden->info.levelHash != claimed.info.levelHash) {
    v.reason = "recorded on another level, or another version of " + claimed.info.level;
  } else if (ridden->info.catalogueHash != claimed.info.catalogueHash) {
    v.reason = "recorded with other bikes than this game's catalogue";
  } else if (ridden->info.finished != claimed.info.finished) {
    v.reason = claimed.info.finished ? "claims a finish the ride does not reach"
                                     : "the ride finishes, the claim does not";
  } else if (ridden->info.lost != claimed.info.lost) {
    v.reason = claimed.info.lost ? "claims a lost race the ride does not lose" : "the ride loses the race";
  } else if (std::bit_cast<uint32_t>(ridden->info.raceTime) !=
             std::bit_cast<uint32_t>(claimed.info.raceTime)) {
    v.reason = Str("rides to ", ridden->info.raceTime, " s, not the claimed ", claimed.info.raceTime, " s");
  } else {
    v.matches = true;
  }
  return v;
}

std::string VerdictJson(const Replay& claimed, const ReplayVerdict& v) {
  const nlohmann::json j = {{"level", claimed.info.level},
                            {"claimedTime", claimed.info.raceTime},
                            {"claimedFinished", claimed.info.finished},
                            {"time", v.time},
                            {"finished", v.finished},
                            {"matches", v.matches},
                            {"reason", v.reason}};
  return j.dump() + "\n";
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "motocross-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace moto
