// Watching a run in its race scene: while a replay rides the player's bike
// the race's own controls are hidden, a "REPLAY" banner shows, and the
// watcher pauses and picks the playback speed (the engine's time scale: the
// fixed step is unchanged, so the run rides exactly as it was recorded).
// The seek slider rides the run on to the chosen step (from its start again
// when that is behind) at the headless pace without drawing, then plays on.
// It also starts a watch: the result panel's WATCH plays the run just ended.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "replay/ReplayFile.h"

namespace moto {

class RunTap;

class WatchMode : public Behaviour {
 public:
  // Playback speeds, times the race's own pace.
  static constexpr std::array<float, 5> kSpeeds = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
  static constexpr std::size_t kNormalSpeed = 2;

  Ref<RunTap> tap;
  std::vector<Ref<GameObject>> raceControls;  // hidden while watching
  Ref<GameObject> bar;                        // the banner with the pause and speed buttons
  Ref<GameObject> pausePanel;                 // while the pause menu is up it owns the time scale
  Ref<Text> speedText;
  Ref<Text> pauseText;
  Ref<Slider> seekSlider;  // 0..1 of the run's steps: where it is; set, where to go

  WatchMode();
  void Update() override;

  // A replay rides this scene (or is about to, from its first step).
  bool watching() const;
  bool paused() const { return paused_; }
  std::size_t speedIndex() const { return speed_; }
  void SetSpeed(std::size_t index);
  void TogglePause();

  // The run that ended last, ridden again in its own scene; false when
  // there is none.
  bool WatchLastRun();

  // Rides the watched run to fixed step `step` of its scene (its last step
  // at most), drawing nothing on the way, and plays on from there unpaused.
  // False when no run is being watched.
  bool SeekTo(std::size_t step);
  bool seeking() const;

 private:
  void Apply();
  void FollowSeek();
  bool PointerHeld() const;

  // A frame count with no step ridden that ends a seek which cannot go on.
  static constexpr int kSeekStallFrames = 120;

  std::size_t speed_ = kNormalSpeed;
  bool paused_ = false;
  float pace_ = 0.0f;                 // the race's time scale when watching began
  std::optional<std::size_t> asked_;  // the slider's step, sought once it is let go
  std::size_t lastSteps_ = 0;
  int stalled_ = 0;
  bool leaving_ = false;  // this scene is left for a seek's ride from the start
};

// Loads the run's own race scene riding `run`, on the run's own bike and
// rider with its settings (the player's are held and put back at its first
// step): every watch button ends here. False (nothing changes) for a run of
// no race scene.
bool WatchRun(Engine& engine, replay::Replay run);
// The player's own settings back in place, if a watched run held them.
void RestorePlayerSettings(Engine& engine);

}  // namespace moto
