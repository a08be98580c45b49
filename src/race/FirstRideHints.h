// Short hints on the first race after the game's first start, each at its
// moment and once: the throttle when the countdown releases the bike,
// leaning back when it first leaves the ground, the restart button after
// the first crash. A press on the hint (or the menus' confirm) closes it;
// later races never show them.
#pragma once

#include <string>

#include "bike/MBike.h"
#include "bike/RaceFacts.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class FirstRideHints : public Behaviour {
 public:
  enum Hint { kThrottle, kJump, kRestart, kHints };

  Ref<RaceStart> countdown;
  Ref<MBike> bike;        // the player's
  Ref<GameObject> panel;  // the hint on screen; a press on it closes it
  Ref<Text> text;
  std::string texts[kHints];    // in the player's language, key names filled in
  float showSeconds = 6.0f;     // real s a hint stays unless closed or answered
  float rideOffSeconds = 0.5f;  // s of game time on the throttle that answer its hint
  float jumpAirTime = 0.25f;    // s of game time with both wheels off the ground that make a jump

  FirstRideHints();
  void Start() override;
  void Update() override;
  void Dismiss();

  bool active() const { return active_; }
  bool shown(Hint h) const { return shown_[h]; }
  int showing() const { return showing_; }  // the hint on screen, -1 none

 private:
  void Show(Hint h);
  bool Answered(Hint h) const;

  bool active_ = false;
  bool shown_[kHints] = {};
  int showing_ = -1;
  float timer_ = 0.0f;
  float airTime_ = 0.0f;
  float throttleTime_ = 0.0f;
};

}  // namespace moto
