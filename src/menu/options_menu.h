// The settings panel: shows and hides its six groups together.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class options_menu : public Behaviour {
 public:
  Ref<GameObject> terrainQuality, profileSet, soundSet, musicSet, controlSet, languageSet;

  options_menu();
  void optionsMenuEnable() { Show(true); }
  void optionsMenuDisable() { Show(false); }

 private:
  void Show(bool shown);
};

}  // namespace moto
