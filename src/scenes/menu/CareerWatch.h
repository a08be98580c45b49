// The career card's WATCH: the level's best run, ridden again in its race
// scene. Shown only for a level that has a best run kept.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class singleMenu_yonetim;

class CareerWatch : public Behaviour {
 public:
  Ref<singleMenu_yonetim> menu;  // its `levelnumber` is the level shown
  Ref<GameObject> button;

  CareerWatch();
  void Update() override;
  // Loads the shown level riding its best run; false when there is none.
  bool WatchBest();

 private:
  int shownLevel_ = 0;
};

}  // namespace moto
