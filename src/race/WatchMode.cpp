#include "race/WatchMode.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "race/RunTap.h"
#include "replay/ReplaySystem.h"

namespace moto {

namespace {
const char* const kSpeedNames[] = {"0.25x", "0.5x", "1x", "2x", "4x"};
}  // namespace

WatchMode::WatchMode() {
  Expose("WatchLastRun", [this] { WatchLastRun(); });
  Expose("TogglePause", [this] { TogglePause(); });
  for (std::size_t i = 0; i < kSpeeds.size(); ++i)
    Expose("Speed" + std::to_string(i), [this, i] { SetSpeed(i); });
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
  Apply();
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
  time.timeScale = paused_ ? 0.0f : (pace_ > 0.0f ? pace_ : 1.0f) * kSpeeds[speed_];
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
  replay::ReplaySystem::Of(engine).PlayNext(std::move(run));
  engine.time().timeScale = 1.0f;
  return engine.scenes().LoadScene(scene);
}

}  // namespace moto
