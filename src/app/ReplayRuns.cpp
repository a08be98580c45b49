#include "app/ReplayRuns.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "ads/admobReklam.h"
#include "app/OnlineSetup.h"
#include "app/RaceSession.h"
#include "menu/FrameTimeCounter.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/RenderStats.h"
#include "progress/PrefKeys.h"
#include "progress/gamecontrol.h"
#include "progress/playerPrefsDegerleri.h"
#include "replay/ReplaySystem.h"
#include "replay/SimulationVersion.h"
#include "scenes/Scenes.h"
#include "scenes/level/LevelSource.h"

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

namespace {

// Headless rides advance by exactly this, as the game's own headless runs.
constexpr float kFrameTime = 1.0f / 60.0f;
// The CPU budget is looked at every this many frames (a clock read each
// frame would cost more than it saves).
constexpr long kBudgetCheckFrames = 30;
// A ride still short of the line this long after the time it claims cannot
// give that time (the clock and the finish's time agree to a step).
constexpr float kClockSlack = 1.0f;

ReplayVerdict Refused(VerdictKind kind, std::string reason) {
  ReplayVerdict v;
  v.kind = kind;
  v.reason = std::move(reason);
  return v;
}

// The ride's engine: the systems a headless race needs, in the order the
// game's own run adds them, with the replay set to ride the race scene.
RaceSession* SetUpVerifyEngine(Engine& engine, const Replay& run, const RaceSceneName& scene) {
  engine.SetOverlayWanted(false);  // nobody looks at the ride: no UI layout, no icons
  RegisterGameScenes(engine.scenes());
  SetUpReplayRide(engine, run);
  RaceSession& race =
      AddHeadlessRace(engine, RaceRequest{scene.number, scene.kind == LevelKind::FreeRide, false});
  if (!InstallBackend(engine, CommandLine{})) return nullptr;
  engine.scenes().LoadScene(run.info.level);
  return &race;
}

}  // namespace

ReplayVerdict JudgeReplay(const Replay& claimed, const std::optional<Replay>& ridden) {
  ReplayVerdict v;
  if (claimed.info.simVersion != replay::kSimulationVersion)
    return Refused(VerdictKind::OtherSimulation,
                   "made by a build whose race simulation differs from this one");
  if (!ridden) return Refused(VerdictKind::UnknownLevel, "the race never started");
  v.time = ridden->info.raceTime;
  v.finished = ridden->info.finished;
  v.kind = VerdictKind::Differs;
  if (ridden->info.levelHash != claimed.info.levelHash) {
    v.kind = VerdictKind::UnknownLevel;
    v.reason = "recorded on another level, or another version of " + claimed.info.level;
  } else if (ridden->info.catalogueHash != claimed.info.catalogueHash) {
    v.kind = VerdictKind::UnknownLevel;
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
    v.kind = VerdictKind::Matches;
  }
  return v;
}

void SetUpReplayRide(Engine& engine, const Replay& run) {
  Prefs& prefs = engine.prefs();
  prefs.SetInt(prefkeys::kSecilenMotorInt, run.info.bike);
  prefs.SetInt(prefkeys::kSecilenAdamInt, run.info.rider);
  if (run.info.controlScheme != replay::kDriverScheme)
    prefs.SetInt(prefkeys::kKontrol, run.info.controlScheme);
  prefs.SetFloat(prefkeys::kSens, run.info.sensitivity);
  prefs.SetInt(prefkeys::kCameraIndex, run.info.cameraView);
  prefs.SetInt(prefkeys::kQuality, run.info.quality);
  replay::ReplaySystem::Of(engine).PlayNext(run);
}

// One ride at a time: the game's process-wide pieces (the catalogue and
// font caches, the ad registry) are built for one engine running at once.
ReplayVerdict VerifyReplay(const Replay& run, const VerifyLimits& limits) {
  static std::mutex oneAtATime;
  const std::lock_guard lock(oneAtATime);
  const double cpuStart = ThreadCpuSeconds();
  if (run.info.simVersion != replay::kSimulationVersion) return JudgeReplay(run, std::nullopt);
  const std::optional<RaceSceneName> scene = ParseRaceSceneName(run.info.level);
  if (!scene) return Refused(VerdictKind::UnknownLevel, "names no race scene ('" + run.info.level + "')");
  ScratchDir scratch;
  if (scratch.path().empty()) return Refused(VerdictKind::NoRide, "no scratch folder for the ride");
  EngineConfig config;
  config.dataDir = scratch.path();
  config.seed = run.info.seed;
  config.headless = true;
  ReplayVerdict verdict;
  {
    Engine engine(config);
    const RaceSession* race = SetUpVerifyEngine(engine, run, *scene);
    if (!race) return Refused(VerdictKind::NoRide, "no back-end for the ride");
    const replay::ReplaySystem& replays = replay::ReplaySystem::Of(engine);
    const long maxFrames = static_cast<long>(limits.raceSeconds / kFrameTime);
    for (long frame = 0; !replays.lastRun && frame < maxFrames; ++frame) {
      if (frame % kBudgetCheckFrames != 0) {
      } else if (frame > 0 && engine.scenes().activeSceneName() != run.info.level) {
        break;  // the level could not be built: the game went back to its menu
      } else if (limits.cpuSeconds > 0 && ThreadCpuSeconds() - cpuStart > limits.cpuSeconds) {
        verdict = Refused(VerdictKind::OverBudget,
                          Str("the ride took more than its ", limits.cpuSeconds, " s of CPU time"));
        break;
      } else if (run.info.finished && !race->LineCrossed() &&
                 race->RaceClock() > run.info.raceTime + kClockSlack) {
        verdict = Refused(VerdictKind::Differs, Str("still short of the line at ", race->RaceClock(),
                                                    " s, past the claimed ", run.info.raceTime, " s"));
        verdict.time = race->RaceClock();
        break;
      }
      engine.Frame(kFrameTime);
    }
    if (verdict.reason.empty()) verdict = JudgeReplay(run, replays.lastRun);
    verdict.ghost = replays.lastGhost;
  }
  verdict.cpuSeconds = ThreadCpuSeconds() - cpuStart;
  return verdict;
}

namespace {

// The game's one-of-a-kind components, cleared while a second engine rides
// and put back after: the ride's race would otherwise find (and write to)
// the player's progress store, session and ads through them.
class LongLivedAside {
 public:
  LongLivedAside()
      : store_(std::exchange(playerPrefsDegerleri::control, {})),
        control_(std::exchange(gamecontrol::control, {})),
        online_(std::exchange(SignInOtomatik::signOtomatik, {})),
        ads_(std::exchange(admobReklam::instance, {})),
        counter_(std::exchange(FrameTimeCounter::instance, {})) {}
  ~LongLivedAside() {
    playerPrefsDegerleri::control = store_;
    gamecontrol::control = control_;
    SignInOtomatik::signOtomatik = online_;
    admobReklam::instance = ads_;
    FrameTimeCounter::instance = counter_;
  }
  LongLivedAside(const LongLivedAside&) = delete;
  LongLivedAside& operator=(const LongLivedAside&) = delete;

 private:
  Ref<playerPrefsDegerleri> store_;
  Ref<gamecontrol> control_;
  Ref<SignInOtomatik> online_;
  Ref<admobReklam> ads_;
  Ref<FrameTimeCounter> counter_;
};

// A traced run is a leaderboard entry's: a ride far past its claimed time,
// or one that spins the CPU, is not worth the wait.
constexpr double kTraceCpuSeconds = 20.0;
constexpr double kTraceSlackSeconds = 30.0;

}  // namespace

std::optional<replay::GhostTrack> TraceReplay(const Replay& run, std::string* why) {
  VerifyLimits limits;
  limits.cpuSeconds = kTraceCpuSeconds;
  limits.raceSeconds = std::min(limits.raceSeconds, double(run.info.raceTime) + kTraceSlackSeconds);
  ReplayVerdict verdict;
  {
    const LongLivedAside aside;
    verdict = VerifyReplay(run, limits);
  }
  if (verdict.matches && verdict.ghost && !verdict.ghost->positions.empty()) return verdict.ghost;
  if (why) *why = verdict.matches ? "the ride left no trace" : verdict.reason;
  return std::nullopt;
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
