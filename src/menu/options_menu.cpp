/*
 * Switches the settings groups on or off together through Show, which skips a group that is not
 * assigned.
 */
#include "menu/options_menu.h"

namespace moto {

options_menu::options_menu() {
  Expose("optionsMenuEnable", [this] { optionsMenuEnable(); });
  Expose("optionsMenuDisable", [this] { optionsMenuDisable(); });
}

void options_menu::Show(bool shown) {
  for (const Ref<GameObject>* g :
       {&terrainQuality, &profileSet, &soundSet, &musicSet, &controlSet, &languageSet})
    if (*g) (*g)->SetActive(shown);
}

}  // namespace moto
