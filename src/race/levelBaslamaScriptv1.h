// The menu's career level loader: when the career menu requests a race, it
// takes the request, shows the loading screen (and an interstitial when the
// ad rules allow) and loads "lvl" + the selected level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class levelBaslamaScriptv1 : public Behaviour {
 public:
  Ref<GameObject> loading;  // the loading screen
  Ref<Text> gerisay;        // its dots
  int Level = 0;            // the store's secilenLevel, read each frame
  int race_control = 0;     // the store's raceControl, read each frame
  int setIntSayac = 0;      // 1 from the request until the level may activate
  int a = 0;                // dot step

  static constexpr float kDotSeconds = 0.2f;

  void Update() override;
};

}  // namespace moto
