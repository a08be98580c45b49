/*
 * Keeps the button colours, the stored kMusic value and the music source in step, with 0 for on
 * and 1 for off. Start restores the stored state without saving or clicking; a press goes through
 * Choose.
 */
#include "menu/mscSettingMenu.h"

#include "menu/MenuColours.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

mscSettingMenu::mscSettingMenu() {
  Expose("musicOnBtn", [this] { musicOnBtn(); });
  Expose("musicOffBtn", [this] { musicOffBtn(); });
}

void mscSettingMenu::Start() {
  const int state = engine().prefs().GetInt(prefkeys::kMusic);
  // Any other stored value leaves colours and source as the scene set them.
  if (state != 0 && state != 1) return;
  Show(state);
  if (music) music->SetEnabled(state == 0);
}

void mscSettingMenu::Show(int state) {
  ColourButtonText(musicOn, state == 0 ? menu_colour::kWhite : menu_colour::kGrey);
  ColourButtonText(musicOff, state == 1 ? menu_colour::kWhite : menu_colour::kGrey);
}

// Colours, key, music, click: the order the player sees and hears.
void mscSettingMenu::Choose(int state, const Ref<GameObject>& pressed) {
  Show(state);
  engine().prefs().SetInt(prefkeys::kMusic, state);
  if (music) music->SetEnabled(state == 0);
  PlayButtonClick(pressed);
}

}  // namespace moto
