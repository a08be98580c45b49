/*
 * Handlers registered by name write the picked scheme to the preferences at once and recolour the
 * labels. The class keeps no copy of the choice, so Start rebuilds the display from the stored
 * keys.
 */
#include "menu/controlSettingMenu.h"

#include "menu/MenuColours.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

controlSettingMenu::controlSettingMenu() {
  Expose("buttonBtn", [this] { buttonBtn(); });
  Expose("tiltBtn", [this] { tiltBtn(); });
  Expose("joystickBtn", [this] { joystickBtn(); });
  Expose("bluetoothBtn", [this] { bluetoothBtn(); });
  Expose("sensitivity", [this] { sensitivity(); });
}

// The slider first, without writing back: only the player's moves store "sens".
void controlSettingMenu::Start() {
  if (Sensitivity) Sensitivity->SetValueWithoutNotify(engine().prefs().GetFloat(prefkeys::kSens));
  const int kontrol = engine().prefs().GetInt(prefkeys::kKontrol);
  // A stored 3 skips the colouring, so the labels keep the colours they already have until a
  // press.
  if (kontrol >= 0 && kontrol <= 2) Colour(kontrol);
}

void controlSettingMenu::Colour(int kontrol) {
  const Ref<GameObject>* schemes[] = {&button, &tilt, &joystick};
  for (int k = 0; k <= 2; ++k)
    ColourButtonText(*schemes[k], k == kontrol ? menu_colour::kWhite : menu_colour::kGrey);
}

// The click comes before the key in this group.
void controlSettingMenu::Choose(int kontrol, const Ref<GameObject>& pressed) {
  Colour(kontrol);
  PlayButtonClick(pressed);
  engine().prefs().SetInt(prefkeys::kKontrol, kontrol);
}

void controlSettingMenu::bluetoothBtn() {
  // 3 matches none of the indices 0 to 2 that Colour walks, so all three labels turn grey.
  Colour(3);
  engine().prefs().SetInt(prefkeys::kKontrol, 3);
}

void controlSettingMenu::sensitivity() {
  if (Sensitivity) engine().prefs().SetFloat(prefkeys::kSens, Sensitivity->value());
}

}  // namespace moto
