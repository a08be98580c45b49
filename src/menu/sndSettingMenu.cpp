/*
 * Keeps the sound choice, 0 for on and 1 for off, and turns it into a listener volume of 1 or 0
 * and a white label on the chosen button. Start applies the stored choice through Show, while the
 * two buttons go through Choose, which also stores it.
 */
#include "menu/sndSettingMenu.h"

#include "menu/MenuColours.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

sndSettingMenu::sndSettingMenu() {
  Expose("soundOnBtnn", [this] { soundOnBtnn(); });
  Expose("soundOffBttn", [this] { soundOffBttn(); });
}

void sndSettingMenu::Start() {
  const int sound = engine().prefs().GetInt(prefkeys::kSound);
  // Another stored value leaves the labels and the volume as they are.
  if (sound == 0 || sound == 1) Show(sound);
}

void sndSettingMenu::Show(int sound) {
  ColourButtonText(soundOn, sound == 0 ? menu_colour::kWhite : menu_colour::kGrey);
  ColourButtonText(soundOff, sound == 1 ? menu_colour::kWhite : menu_colour::kGrey);
  AudioListener::SetVolume(engine(), sound == 0 ? 1.0f : 0.0f);
}

void sndSettingMenu::Choose(int sound) {
  ColourButtonText(soundOn, sound == 0 ? menu_colour::kWhite : menu_colour::kGrey);
  ColourButtonText(soundOff, sound == 1 ? menu_colour::kWhite : menu_colour::kGrey);
  engine().prefs().SetInt(prefkeys::kSound, sound);
  AudioListener::SetVolume(engine(), sound == 0 ? 1.0f : 0.0f);
}

}  // namespace moto
