#include "race/RunTap.h"

#include <ctime>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/WatchMode.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"
#include "replay/ReplaySystem.h"
#include "replay/SimulationVersion.h"

namespace moto {

using namespace replay;

namespace {
constexpr std::size_t kStepsAfterTheLast = 50;  // 1 s at 50 Hz

// The career level of a race scene ("lvl7" -> 7); 0 for any other scene.
int CareerLevel(const std::string& scene) {
  if (scene.size() < 4 || scene.size() > 5 || scene.compare(0, 3, "lvl") != 0) return 0;
  int level = 0;
  for (std::size_t i = 3; i < scene.size(); ++i) {
    if (scene[i] < '0' || scene[i] > '9') return 0;
    level = level * 10 + (scene[i] - '0');
  }
  return level >= 1 && level <= 20 ? level : 0;
}

// A finished career run that is the level's best (the finish has just
// stored it) goes to the level's board, where the service rides it again.
void SubmitIfBest(const Replay& run) {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  const int level = CareerLevel(run.info.level);
  if (!store || level == 0 || !run.info.finished) return;
  if (store->levelBestTimes[level - 1] == run.info.raceTime) store->SubmitLevelRun(level, Encode(run));
}
}  // namespace

void RunTap::Tap(MBike& bike, StepInput& input) {
  if (mode_ == Mode::Unset) Begin(bike, input);
  Trace(bike);
  if (mode_ == Mode::Play)
    Play(input);
  else
    Record(input);
}

// The ghost: a pose every few steps, and the first step at each path node.
void RunTap::Trace(const MBike& bike) {
  const std::size_t step = StepsRidden();
  if (step % GhostTrack::kEverySteps == 0 && ghost_.positions.size() < kMaxSteps / GhostTrack::kEverySteps) {
    ghost_.positions.push_back(bike.transform().position());
    ghost_.rotations.push_back(bike.transform().rotation());
  }
  const AiMotorv3* tracker = bike.aiScript.get();
  if (!tracker || tracker->pathindex < 0 || tracker->pathindex > 100000) return;
  const auto node = static_cast<std::size_t>(tracker->pathindex);
  if (ghost_.nodeTimes.size() <= node) ghost_.nodeTimes.resize(node + 1, -1.0f);
  if (ghost_.nodeTimes[node] < 0.0f) ghost_.nodeTimes[node] = static_cast<float>(step) * ghost_.stepSeconds;
}

// The first step: a replay asked for is ridden now; otherwise this run is
// recorded with what it takes to ride it again.
void RunTap::Begin(MBike& bike, const StepInput& input) {
  bike_ = &bike;
  ghost_.level = engine().scenes().activeSceneName();
  ghost_.stepSeconds = engine().time().fixedDeltaTime;
  ReplaySystem& system = ReplaySystem::Of(engine());
  if (std::optional<Replay> playback = system.TakePlayback()) {
    mode_ = Mode::Play;
    run_ = std::move(*playback);
    system.SetPlaying(true);
    RestorePlayerSettings(engine());  // the watched run's bike is built and riding
    // Recorded on another level or with other bikes: nothing to ride.
    if (run_.info.levelHash != levelHash || run_.info.catalogueHash != catalogueHash) End(false, false, 0.0f);
    return;
  }
  mode_ = Mode::Record;
  system.SetPlaying(false);
  Prefs& prefs = engine().prefs();
  ReplayInfo& i = run_.info;
  i.level = engine().scenes().activeSceneName();
  i.levelHash = levelHash;
  i.catalogueHash = catalogueHash;
  i.simVersion = kSimulationVersion;
  i.bike = prefs.GetInt(prefkeys::kSecilenMotorInt);
  i.rider = prefs.GetInt(prefkeys::kSecilenAdamInt);
  i.seed = engine().config().seed;
  i.controlScheme = input.direct ? kDriverScheme : prefs.GetInt(prefkeys::kKontrol);
  i.cameraView = prefs.GetInt(prefkeys::kCameraIndex);
  i.quality = prefs.GetInt(prefkeys::kQuality);
  i.sensitivity = bike.sensitivity;
  i.fixedStepMicros = static_cast<uint32_t>(engine().time().fixedDeltaTime * 1e6f + 0.5f);
  i.recordedAt = static_cast<int64_t>(std::time(nullptr));
}

// The bike rides the rounded values, exactly what the file will hold; the
// driver's values are kept bit for bit and ride as they are.
void RunTap::Record(StepInput& input) {
  StepControls s;
  if (input.direct) {
    s.vertical = ExactBits(input.vertical);
    s.horizontal = ExactBits(input.horizontal);
  } else {
    s.vertical = QuantiseAxis(input.vertical);
    s.horizontal = QuantiseAxis(input.horizontal);
    s.tilt = QuantiseTilt(input.tilt);
    input.vertical = AxisValue(s.vertical);
    input.horizontal = AxisValue(s.horizontal);
    input.tilt = TiltValue(s.tilt);
  }
  s.presses = static_cast<uint8_t>((input.restart ? kRestartPress : 0) | (input.camera ? kCameraPress : 0));
  if (run_.steps.size() < kMaxSteps) run_.steps.push_back(s);
}

// Past the recorded steps the bike coasts with nothing held; a run that was
// left before its end ends here a second after its last step.
void RunTap::Play(StepInput& input) {
  const StepControls s = next_ < run_.steps.size() ? run_.steps[next_] : StepControls{};
  ++next_;
  if (!ended_ && next_ >= run_.steps.size() + kStepsAfterTheLast)
    End(false, false, static_cast<float>(run_.steps.size()) * engine().time().fixedDeltaTime);
  const bool exact = run_.info.controlScheme == kDriverScheme;
  input.vertical = exact ? ExactValue(s.vertical) : AxisValue(s.vertical);
  input.horizontal = exact ? ExactValue(s.horizontal) : AxisValue(s.horizontal);
  input.tilt = exact ? 0.0f : TiltValue(s.tilt);
  input.restart = s.presses & kRestartPress;
  // The watcher's own camera button switches views as well as the run's.
  input.camera = (s.presses & kCameraPress) || input.camera;
  input.direct = exact;
}

// The race ends for the player as the command line's report sees it: past
// the line with the result shown, or lost.
void RunTap::Update() {
  if (ended_ || mode_ == Mode::Unset) return;
  const denemeFinishv2* line = finish.get();
  const oynamaEkranYonetim* shown = screen.get();
  if (line && shown && shown->isFinish && line->finishSayac > 0)
    End(true, false, line->currentLevelTime);
  else if (const MBike* b = bike_.get(); b && b->isFailed)
    End(false, true, static_cast<float>(StepsRidden()) * engine().time().fixedDeltaTime);
}

void RunTap::OnDestroy() {
  // A run left before its end is kept among the recent ones.
  if (!ended_ && mode_ == Mode::Record && !run_.steps.empty())
    End(false, false, static_cast<float>(StepsRidden()) * engine().time().fixedDeltaTime);
}

std::size_t RunTap::StepsRidden() const { return mode_ == Mode::Play ? next_ : run_.steps.size(); }

void RunTap::End(bool finished, bool lost, float raceTime) {
  ended_ = true;
  ReplaySystem& system = ReplaySystem::Of(engine());
  Replay result = run_;
  result.steps.resize(std::min(StepsRidden(), result.steps.size()));
  result.info.finished = finished;
  result.info.lost = lost;
  result.info.raceTime = raceTime;
  // What this build made of the race, for a replay's verdict.
  result.info.levelHash = levelHash;
  result.info.catalogueHash = catalogueHash;
  result.info.simVersion = kSimulationVersion;
  system.lastRun = result;
  system.lastGhost = ghost_;
  if (mode_ != Mode::Record) return;
  run_.info.finished = finished;
  run_.info.lost = lost;
  run_.info.raceTime = raceTime;
  std::string error;
  if (std::optional<ReplayStore> store = system.store(); store && !store->Save(run_, &error, &ghost_))
    Log::Warning("The run's replay was not kept: " + error);
  if (!system.recordTo.empty() && !WriteFileAtomic(system.recordTo, Encode(run_), 0644, &error))
    Log::Error("Cannot write the replay " + system.recordTo + ": " + error);
  SubmitIfBest(run_);
}

}  // namespace moto
