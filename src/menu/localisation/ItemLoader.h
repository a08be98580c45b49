// Puts the menu's labels in the chosen language, steps through the languages
// on the language button, and writes the first-start settings.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class ItemLoader : public Behaviour {
 public:
  Ref<GameObject> languageText;  // the language button; its Text gets the label
  std::string path = "items";
  int diller = 0;
  Ref<Text> singleRace, multiplayer, garage, shop, options, race;
  Ref<Text> lowterrainquality, mediumterrainquality, highterrainquality;
  Ref<Text> soundOn, soundOff, musicOn, musicOff, button, tilt;

  ItemLoader();
  void Awake() override;
  void Start() override;

  // The language button.
  void languageSelection();

  // The "dil" index for a device locale: Turkish 2, English 3, French 4,
  // German 5, Arabic 6, Spanish 7, Chinese (simplified) 8, Portuguese 9,
  // Russian 10, any other 3.
  static int LanguageIndexForLocale(const std::string& locale);
  // The document's key for a "dil" index ("" outside 1-10).
  static const char* KeyOfLanguage(int d);

 private:
  void ApplyLanguage(int d);
};

}  // namespace moto
