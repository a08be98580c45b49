/*
 * Colours the on and off labels from the stored value, 0 for on and 1 for off, and writes nothing
 * back.
 */
#include "menu/vibrationSettingMenu.h"

#include "menu/MenuColours.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

void vibrationSettingMenu::Start() {
  const int vib = engine().prefs().GetInt(prefkeys::kVib);
  // Other values leave both labels untouched.
  if (vib != 0 && vib != 1) return;
  ColourButtonText(vibrationOn, vib == 0 ? menu_colour::kWhite : menu_colour::kGrey);
  ColourButtonText(vibrationOff, vib == 1 ? menu_colour::kWhite : menu_colour::kGrey);
}

}  // namespace moto
