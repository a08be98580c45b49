#include "race/WatchMode.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "race/RunTap.h"
#include "replay/ReplaySystem.h"

namespace moto {

namespace {
const char* const kSpeedNames[] = {"0.25x", "0.5x", "1x", "2x", "4x"};

replay::ReplayInfo SettingsIn(const Prefs& prefs) {
  replay::ReplayInfo i;
  i.bike = prefs.GetInt(prefkeys::kSecilenMotorInt);
  i.rider = prefs.GetInt(prefkeys::kSecilenAdamInt);
  i.controlScheme = prefs.GetInt(prefkeys::kKontrol);
  i.sensitivity = prefs.GetFloat(prefkeys::kSens);
  i.cameraView = prefs.GetInt(prefkeys::kCameraIndex);
  i.quality = prefs.GetInt(prefkeys::kQuality);
  return i;
}

void PutSettings(Prefs& prefs, const replay::ReplayInfo& i) {
  prefs.SetInt(prefkeys::kSecilenMotorInt, i.bike);
  prefs.SetInt(prefkeys::kSecilenAdamInt, i.rider);
  if (i.controlScheme != replay::kDriverScheme) prefs.SetInt(prefkeys::kKontrol, i.controlScheme);
  prefs.SetFloat(prefkeys::kSens, i.sensitivity);
  prefs.SetInt(prefkeys::kCameraIndex, i.cameraView);
  prefs.SetInt(prefkeys::kQuality, i.quality);
}
}  // namespace

WatchMode::WatchMode() {
  Expose("WatchLastRun", [this] { WatchLastRun(); });
  Expose("TogglePause", [this] { TogglePause(); });
  for (std::size_t i = 0; i < kSpeeds.size(); ++i)
    Expose("Speed" + std::to_string(i), [this, i] { SetSpeed(i); });
  // The slider's value, 0..1 of the run, sought when the pointer lets go.
  Expose("SeekFromSlider", [this] {
    const RunTap* run = tap.get();
    if (run && run->playing() && seekSlider)
      asked_ = static_cast<std::size_t>(seekSlider->value() * float(run->run().steps.size()) + 0.5f);
  });
}

bool WatchMode::watching() const {
  const RunTap* run = tap.get();
  if (run && run->playing()) return true;
  // Before the first fixed step the run is still waiting to be taken.
  const replay::ReplaySystem* system = engine().GetSystem<replay::ReplaySystem>();
  return system && system->HasPlayback();
}

// Runs in real frames (paused or not): the time scale is the watcher's.
void WatchMode::Update() {
  const bool on = watching();
  if (bar && bar->activeSelf() != on) bar->SetActive(on);
  if (!on) return;
  for (const Ref<GameObject>& control : raceControls)
    if (control && control->activeSelf()) control->SetActive(false);
  const Input& in = engine().input();
  if (in.GetKeyDown(KeyCode::Space) || in.GetKeyDown(KeyCode::P)) TogglePause();
  constexpr KeyCode kSpeedKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                    KeyCode::Alpha5};
  for (std::size_t i = 0; i < kSpeeds.size(); ++i)
    if (in.GetKeyDown(kSpeedKeys[i])) SetSpeed(i);
  FollowSeek();
  Apply();
}

bool WatchMode::seeking() const {
  const replay::ReplaySystem* system = engine().GetSystem<replay::ReplaySystem>();
  return system && system->seekTo.has_value();
}

bool WatchMode::PointerHeld() const {
  const Input& in = engine().input();
  return in.GetMouseButton(0) || !in.touches().empty();
}

// A seek ends on its step, or when the run can ride no further (it ended,
// or its bike stopped taking steps); the slider follows the run otherwise.
void WatchMode::FollowSeek() {
  replay::ReplaySystem& system = replay::ReplaySystem::Of(engine());
  const RunTap* run = tap.get();
  // A seek's ride again has not taken its first step yet, or this scene is being left for it.
  if (!run || !run->playing() || leaving_) return;
  const std::size_t at = run->StepsRidden();
  if (system.seekTo) {
    stalled_ = at == lastSteps_ ? stalled_ + 1 : 0;
    if (at >= *system.seekTo || run->ended() || stalled_ > kSeekStallFrames) system.seekTo.reset();
  }
  lastSteps_ = at;
  if (asked_ && !PointerHeld()) SeekTo(*std::exchange(asked_, std::nullopt));
  const std::size_t total = run->run().steps.size();
  if (seekSlider && !asked_ && total > 0) seekSlider->SetValueWithoutNotify(float(at) / float(total));
}

bool WatchMode::SeekTo(std::size_t step) {
  const RunTap* run = tap.get();
  if (!run || !run->playing()) return false;
  replay::ReplaySystem& system = replay::ReplaySystem::Of(engine());
  system.seekTo = std::min(step, run->run().steps.size());
  stalled_ = 0;
  paused_ = false;
  if (*system.seekTo >= run->StepsRidden()) {
    Apply();
    return true;
  }
  // Behind: the race again from its first step, as it was recorded.
  const replay::Replay again = run->run();
  leaving_ = WatchRun(engine(), again);
  return leaving_;
}

void WatchMode::SetSpeed(std::size_t index) {
  if (index >= kSpeeds.size()) return;
  speed_ = index;
  paused_ = false;
  Apply();
}

void WatchMode::TogglePause() {
  paused_ = !paused_;
  Apply();
}

// The race's own pace (its bikes set it as they start) is 1x; the pause
// menu, while it is up, holds the race still itself.
void WatchMode::Apply() {
  Time& time = engine().time();
  if (pace_ <= 0.0f && time.timeScale > 0.0f) pace_ = time.timeScale;
  if (speedText) speedText->text = kSpeedNames[speed_];
  if (pauseText) pauseText->text = paused_ ? "▶" : "II";
  if (pausePanel && pausePanel->activeSelf()) return;
  const float pace = pace_ > 0.0f ? pace_ : 1.0f;
  // Seeking rides at the race's own pace: one step at most per 1/60 s frame
  // lands on the step asked for.
  if (seeking())
    time.timeScale = pace;
  else
    time.timeScale = paused_ ? 0.0f : pace * kSpeeds[speed_];
}

bool WatchMode::WatchLastRun() {
  const replay::ReplaySystem* system = engine().GetSystem<replay::ReplaySystem>();
  if (!system || !system->lastRun) return false;
  return WatchRun(engine(), *system->lastRun);
}

bool WatchRun(Engine& engine, replay::Replay run) {
  const std::string scene = run.info.level;
  if (scene.empty() || !engine.scenes().Has(scene)) {
    Log::Warning("No race scene \"" + scene + "\" to watch the run in");
    return false;
  }
  replay::ReplaySystem& system = replay::ReplaySystem::Of(engine);
  if (!system.heldSettings) system.heldSettings = SettingsIn(engine.prefs());
  PutSettings(engine.prefs(), run.info);
  system.PlayNext(std::move(run));
  engine.time().timeScale = 1.0f;
  return engine.scenes().LoadScene(scene);
}

void RestorePlayerSettings(Engine& engine) {
  replay::ReplaySystem& system = replay::ReplaySystem::Of(engine);
  if (!system.heldSettings) return;
  PutSettings(engine.prefs(), *system.heldSettings);
  system.heldSettings.reset();
}

}  // namespace moto
