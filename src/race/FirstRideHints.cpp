#include "race/FirstRideHints.h"

#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

FirstRideHints::FirstRideHints() {
  Expose("Dismiss", [this] { Dismiss(); });
}

// Only the race the first start made them due for; taken at once, so a race
// left half-way does not bring them back.
void FirstRideHints::Start() {
  Prefs& prefs = engine().prefs();
  active_ = prefs.GetInt(prefkeys::kFirstRideHints) == 1;
  if (active_) prefs.SetInt(prefkeys::kFirstRideHints, 2);
  if (panel) panel->SetActive(false);
}

// Real time: a hint on screen while the race is paused keeps its place.
void FirstRideHints::Update() {
  if (!active_ || !bike) return;
  if (showing_ >= 0) {
    timer_ += engine().time().unscaledDeltaTime;
    if (timer_ >= showSeconds || Answered(static_cast<Hint>(showing_)) ||
        engine().input().GetButtonDown("Submit"))
      Dismiss();
  }
  const bool started = countdown && countdown->Basladi;
  if (started && !shown_[kThrottle]) Show(kThrottle);
  throttleTime_ = started && bike->Vertical > 0.0f ? throttleTime_ + engine().time().deltaTime : 0.0f;
  const bool airborne = started && !bike->crashed && bike->isFrontWheelInAir && bike->isRearWheelInAir;
  airTime_ = airborne ? airTime_ + engine().time().deltaTime : 0.0f;
  if (!shown_[kJump] && airTime_ >= jumpAirTime) Show(kJump);
  if (!shown_[kRestart] && bike->crashed) Show(kRestart);
}

// The player did what the hint says.
bool FirstRideHints::Answered(Hint h) const {
  switch (h) {
    case kThrottle:
      return throttleTime_ >= rideOffSeconds;
    case kRestart:
      return !bike->crashed;
    default:
      return false;
  }
}

// A later moment takes the screen from an earlier hint.
void FirstRideHints::Show(Hint h) {
  shown_[h] = true;
  showing_ = h;
  timer_ = 0.0f;
  if (text) text->text = texts[h];
  if (panel) panel->SetActive(true);
}

void FirstRideHints::Dismiss() {
  showing_ = -1;
  if (panel) panel->SetActive(false);
}

}  // namespace moto
