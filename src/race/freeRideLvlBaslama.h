// The menu's free-ride loader: when the free-ride menu requests a ride, it
// takes the request, swaps the menu for the loading screen (with a rewarded
// video unless the player has no ads) and loads "lvl_freeride" + the level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class freeRideLvlBaslama : public Behaviour {
 public:
  Ref<GameObject> freeRidegeriSayCanvas;  // the loading screen
  Ref<GameObject> menuCanvas;             // the menu it covers
  Ref<Text> freerideGeriSayTxt;           // the dots
  int freeride_Level = 0;                 // the store's freerideSecilenLevel, read each frame
  int freeride_race_control = 0;          // the store's freerideRaceControl, read each frame
  int setIntSayac = 0;                    // 1 from the request until the level may activate
  int a = 0;                              // dot step

  static constexpr float kDotSeconds = 0.3f;

  void Update() override;

 private:
  void HideLoadingScreen();
};

}  // namespace moto
