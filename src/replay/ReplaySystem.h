// The engine's side of replays: where runs are kept, the run the next race
// rides instead of the player (watching, verifying), and the last run that
// ended, for the command line's reports.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayStore.h"

namespace moto::replay {

class ReplaySystem final : public EngineSystem {
 public:
  static constexpr int kOrder = 1900;

  // The engine's replay system, added on first use.
  static ReplaySystem& Of(Engine& engine);
  explicit ReplaySystem(Engine& engine);

  // <data>/replays; nothing is kept when the game has no data folder.
  std::optional<ReplayStore> store() const;

  // The next race scene that starts rides this run instead of the player's
  // controls (it is taken when that race starts).
  void PlayNext(Replay run) { playback_ = std::move(run); }
  std::optional<Replay> TakePlayback() { return std::exchange(playback_, std::nullopt); }
  bool HasPlayback() const { return playback_.has_value(); }
  bool playing() const { return playing_; }
  void SetPlaying(bool on) { playing_ = on; }

  // Every recorded run is also written here (--record FILE); "" = only the store.
  std::string recordTo;
  // The last run that ended, recorded or played back, with its result.
  std::optional<Replay> lastRun;
  std::optional<GhostTrack> lastGhost;  // where the bike rode in it

  // The ghost races of its level ride instead of the level's best (a
  // leaderboard entry's run, traced); kept across restarts of that race,
  // dropped by a race of another level and by the menu.
  std::optional<GhostTrack> boardGhost;
  // Rides a run once, unseen and away from the player's progress, and gives
  // where its bike went; nothing, with one line in *why, when the run does
  // not ride here as it claims. Set by the game's start-up (the ride needs
  // the whole game); empty: runs cannot be traced.
  std::function<std::optional<GhostTrack>(const Replay& run, std::string* why)> traceRun;
  // The player's own bike, rider and ride settings while a watched run's
  // are in their place (the race scene builds from them); put back once
  // the watched run's bike has taken its first step.
  std::optional<ReplayInfo> heldSettings;
  // A watched run seeking: the game's loop runs frames at the headless pace
  // without drawing until the run has ridden this many fixed steps.
  std::optional<std::size_t> seekTo;

 private:
  Engine& engine_;
  std::optional<Replay> playback_;
  bool playing_ = false;
};

}  // namespace moto::replay
