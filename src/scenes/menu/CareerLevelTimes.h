// The career card's times for the level pressed: the player's best time
// and the four star thresholds (the time each star count asks for), so the
// card says what there is to beat. Re-filled when another level is pressed
// or the best changes.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class singleMenu_yonetim;

class CareerLevelTimes : public Behaviour {
 public:
  Ref<singleMenu_yonetim> menu;  // its `levelnumber` is the level shown
  Ref<Text> bestTxt, starsTxt;
  // Per level 1-20: startime1..4 in seconds (one star above the first,
  // five at or under the last). Read from the level when the card first
  // shows it (most levels are generated: 16 of them would hold up the
  // menu's first frame), unless already set.
  std::array<std::array<float, 4>, 20> starTimes{};
  std::array<bool, 20> starTimesKnown{};

  void Update() override;

  // "★5 0:50  ★4 1:13  ★3 1:37  ★2 2:00": the time each count of stars
  // asks for, minutes:seconds, best first.
  static std::string StarsLine(const std::array<float, 4>& times);

 private:
  int shownLevel_ = 0;
  float shownBest_ = -1.0f;
};

}  // namespace moto
