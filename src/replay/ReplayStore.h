// The replays folder (<data>/replays): the best finished run of each level
// and the last 20 runs. Files are written atomically; a damaged one is set
// aside as <name>.damaged with one log line, and the game goes on without it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace moto::replay {

class ReplayStore {
 public:
  static constexpr std::size_t kRecentKept = 20;

  explicit ReplayStore(std::string dir);

  // Keeps the run among the recent ones and, when it finished faster than
  // the level's best (or the level has none), as the level's best. False
  // with the reason when the folder cannot be written; nothing is lost then
  // but this run.
  // With `ghost`, a run that becomes the level's best keeps it as the
  // level's ghost too.
  bool Save(const Replay& run, std::string* error = nullptr, const GhostTrack* ghost = nullptr);

  // The level's best run, if there is a readable one.
  std::optional<Replay> Best(const std::string& level) const;
  // Paths of the recent runs, newest first.
  std::vector<std::string> Recent() const;

  // The ghost of the level's best run, if there is a readable one (a damaged
  // one is set aside and logged).
  std::optional<GhostTrack> Ghost(const std::string& level) const;

  std::string BestPath(const std::string& level) const;
  std::string GhostPath(const std::string& level) const;
  const std::string& dir() const { return dir_; }

  // Reads a replay file; a damaged one is set aside and logged.
  static std::optional<Replay> Load(const std::string& path, std::string* error = nullptr);

 private:
  std::string FreeRunPath(int64_t recordedAt) const;
  void TrimRecent() const;

  std::string dir_;
};

}  // namespace moto::replay
