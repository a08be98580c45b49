/*
 * Seeds the preferences on a first start, then copies one language's texts from the language
 * document onto the menu's labels. Start and the language button both end in ApplyLanguage, with
 * the chosen index held in diller and in the kDil preference. An index outside 1-10 or a document
 * that fails to load leaves the labels as they were.
 */
#include "menu/localisation/ItemLoader.h"

#include "menu/localisation/ItemContainer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"

namespace moto {

namespace {

// Indexed by the kDil value; slot 0 is a filler, and slots 1 and 2 share one entry. The strings
// must match the names in the document letter for letter, since ApplyLanguage compares them
// exactly.
const char* const kKeys[11] = {"",       "TR",      "TR",      "English",    "French", "German",
                               "Arabic", "Spanish", "Chinese", "Porteguese", "Russian"};

// An unassigned label is skipped, but an empty text is still written, so an empty field blanks its
// label.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

ItemLoader::ItemLoader() {
  Expose("languageSelection", [this] { languageSelection(); });
}

const char* ItemLoader::KeyOfLanguage(int d) { return d >= 1 && d <= 10 ? kKeys[d] : ""; }

// Decides by the language code alone, except for Chinese, where the full locale is searched: zh_TW
// gives 3 and zh_CN gives 8. Slot 1 is never returned.
int ItemLoader::LanguageIndexForLocale(const std::string& locale) {
  const std::string code = Application::LanguageOfLocale(locale);
  if (code == "tr") return 2;
  if (code == "fr") return 4;
  if (code == "de") return 5;
  if (code == "ar") return 6;
  if (code == "es") return 7;
  if (code == "pt") return 9;
  if (code == "ru") return 10;
  if (code == "zh") {
    // Simplified Chinese is written in mainland China and Singapore.
    const bool traditional =
        locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos ||
        locale.find("MO") != std::string::npos || locale.find("Hant") != std::string::npos;
    return traditional ? 3 : 8;
  }
  return 3;
}

void ItemLoader::Awake() { engine().time().targetFrameRate = 60; }

void ItemLoader::Start() {
  Prefs& prefs = engine().prefs();
  if (prefs.GetFloat(prefkeys::kSens) == 0.0f) prefs.SetFloat(prefkeys::kSens, 0.5f);
  // kIlkBas marks that the defaults were written; without it every start would overwrite the
  // player's own choices.
  if (prefs.GetInt(prefkeys::kIlkBas) == 0) {
    prefs.SetInt(prefkeys::kIlkBas, 1);
    prefs.SetInt(prefkeys::kQuality, 0);
    prefs.SetInt(prefkeys::kKontrol, 0);
    prefs.SetInt(prefkeys::kCameraIndex, 0);
    prefs.SetFloat(prefkeys::kSens, 0.5f);
    prefs.SetString(prefkeys::kPlayerName, "Player");
    prefs.SetInt(prefkeys::kDil, LanguageIndexForLocale(Application::SystemLocaleName()));
  }
  diller = prefs.GetInt(prefkeys::kDil);
  ApplyLanguage(diller);
}

void ItemLoader::languageSelection() {
  diller += 1;
  // Wraps to 2 rather than 1, because 1 and 2 name the same entry and one press would seem to do
  // nothing.
  if (diller >= 11) diller = 2;
  engine().prefs().SetInt(prefkeys::kDil, diller);
  ApplyLanguage(diller);
}

void ItemLoader::ApplyLanguage(int d) {
  if (d < 1 || d > 10) return;
  std::string error;
  const auto document = ItemContainer::Load(path, &error);
  if (!document) {
    // The labels set in the scene stay; each fault is said once a run, not
    // at every press of the language button.
    static std::string told;
    const std::string line = Str("language document ", AssetPath(path + ".xml"), " ", error,
                                 "; the menu keeps the labels it was built with");
    if (told != line) Log::Error(line);
    told = line;
    return;
  }
  const std::string key = kKeys[d];
  for (const Item& item : document->items) {
    if (item.name != key) continue;  // every match applies: a later duplicate wins
    engine().prefs().SetInt(prefkeys::kDil, d);
    if (languageText) {
      // The language's own name when the entry gives one ("Français").
      const std::string& own = item.Text("languageName");
      // Indices 1 and 2 need a fixed fallback, since their entry is named "TR", which is no label
      // for a button.
      if (Text* label = languageText->GetComponent<Text>())
        label->text = !own.empty() ? own : d <= 2 ? "Türkçe" : item.name;
    }
    SetText(singleRace, item.singleRace);
    SetText(garage, item.garage);
    SetText(shop, item.shop);
    SetText(options, item.options);
    SetText(race, item.race);
    SetText(lowterrainquality, item.lowterrainquality);
    SetText(mediumterrainquality, item.mediumterrainquality);
    SetText(highterrainquality, item.highterrainquality);
    SetText(button, item.button);
    SetText(tilt, item.tilt);
    SetText(soundOn, item.bttnOn);
    SetText(musicOn, item.bttnOn);
    SetText(soundOff, item.bttnOFF);
    SetText(musicOff, item.bttnOFF);
  }
}

}  // namespace moto
