// A stand-alone information panel for the first career level with its
// fixed texts.
#pragma once

#include "menu/UIManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class level1_yonetim : public Behaviour {
 public:
  level1_yonetim();

  Ref<UIManager> uimanager;
  Ref<GameObject> lvl_bilgilendirme_pnl;
  Ref<Text> level_spec_text1, level_spec_text2, level_spec_text3;

  void level1Button();
};

}  // namespace moto
