// A race scene's next-level loader: the result panel's next and retry
// controls and the pause menu's restart request a race through the store;
// this takes it, shows the loading screen (and an interstitial when the ad
// rules allow) and loads "lvl" + the selected level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class nextlevelbaslama : public Behaviour {
 public:
  Ref<GameObject> nextLevelLoadingCanvas;  // the loading screen
  Ref<Text> gerisay;                       // its dots
  int Level = 0;                           // the store's secilenLevel, read each frame
  int race_control = 0;                    // the store's raceControl, read each frame
  int setIntSayac = 0;                     // 1 from the request until the level may activate
  int a = 0;                               // dot step

  static constexpr float kDotSeconds = 0.3f;

  void Update() override;
};

}  // namespace moto
