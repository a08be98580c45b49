// Riding a replay again: VerifyReplay rides it headless and says whether it
// gives the result it claims (--verify-replay, and the server before it
// accepts a record); --watch plays it in its race scene. Both ride in a
// scratch data folder, so a replay never touches the player's progress.
#pragma once

#include <optional>
#include <string>

#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace moto {

class Engine;

// The replay named on the command line; nothing, with a one-line reason, when
// it cannot be read.
std::optional<replay::Replay> ReadReplayFile(const std::string& path, std::string* error);

// Why a ride does not match its claim, for callers that answer each
// differently (the server's error codes).
enum class VerdictKind {
  Matches,
  OtherSimulation,  // made by a build whose simulation differs
  UnknownLevel,     // names no race scene, or its level or bikes are not this game's
  Differs,          // rides to another result than the one it claims
  OverBudget,       // the ride took more CPU time than it was given
  NoRide,           // nothing could be ridden here (no scratch folder)
};

struct ReplayVerdict {
  bool matches = false;
  VerdictKind kind = VerdictKind::NoRide;
  std::string reason;  // why not, one line; "" when it matches
  float time = 0.0f;   // what the ride gave, s
  bool finished = false;
  double cpuSeconds = 0.0;                  // the ride's CPU time on the calling thread
  std::optional<replay::GhostTrack> ghost;  // where the bike rode, when the ride ended
};

// The claimed run against what riding it again gave (nothing: the race
// never started).
ReplayVerdict JudgeReplay(const replay::Replay& claimed, const std::optional<replay::Replay>& ridden);
// {"level":..,"claimedTime":..,"time":..,"finished":..,"matches":..,"reason":..}
std::string VerdictJson(const replay::Replay& claimed, const ReplayVerdict& verdict);

// What one verification may spend.
struct VerifyLimits {
  double cpuSeconds = 0.0;      // of the calling thread; 0 = no limit
  double raceSeconds = 1200.0;  // of game time: a ride that never ends stops here
};

// Rides `run` again headless, in an engine of its own in a scratch data
// folder (no window, no sound device, no player data touched), with the
// run's seed, bike, rider and settings, and judges the result against the
// claim. Any thread may call it; calls run one at a time.
ReplayVerdict VerifyReplay(const replay::Replay& run, const VerifyLimits& limits = {});

// A run's ghost, traced by riding it once with VerifyReplay from inside a
// running game: the game's long-lived components (progress store, online
// services, ads) are hidden from the ride for its length, so the ride
// neither uses nor changes the player's. Nothing, with one line in *why,
// when the run does not ride to the result it claims here. Main thread.
std::optional<replay::GhostTrack> TraceReplay(const replay::Replay& run, std::string* why);

// The settings a replay was recorded with (bike, rider, control scheme,
// sensitivity, camera view, terrain quality), and the run to ride next.
void SetUpReplayRide(Engine& engine, const replay::Replay& run);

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
