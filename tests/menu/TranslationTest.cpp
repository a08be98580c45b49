// Every text a player reads on the menu and the race screens is in the
// language document for all nine languages, and shows in the chosen one.
// A new label without its translations fails here, naming the label.
#include <set>

#include "MenuFixture.h"
#include "common/ObjectNames.h"
#include "menu/localisation/ItemLoader.h"
#include "menu/localisation/TextBook.h"
#include "menu/mltpquickrace.h"
#include "menu/randomLevelBilgilendirme.h"
#include "platform/ui/Text.h"
#include "race/crashFail.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"

namespace moto::test {
namespace {

// Texts that are names, not words of a language: the game's title, the
// bikes' and riders' names, the player's name, each language's own name on
// its button, the link row's logos, the riders on the standings board, the
// quick race's track.
const std::set<std::string> kNameObjects = {"adamIsimTxt", "motorIsimTxt", "userNameTxt", "derece",
                                            "trackName"};

bool IsNameText(const Text& t) {
  const GameObject& o = t.gameObject();
  if (kNameObjects.count(o.name())) return true;
  const Transform* parent = o.transform().parent();
  const std::string above = parent ? parent->gameObject().name() : "";
  if (above == "topPiece" && o.name() == "title") return true;  // the title, MOTOCROSS
  if (above == "languageButton") return true;
  // The controls page names keys and buttons as the keyboard and pad print
  // them, and the connected controller by its own name (from a translated
  // pattern).
  if (o.name() == "padName") return true;
  if (o.name() == "label" && (above.ends_with("Key") || above.ends_with("Pad"))) return true;
  const Transform* row = parent ? parent->parent() : nullptr;
  return row && row->gameObject().name() == "sosyalMenu" && t.text.size() <= 2;
}

// Words, not signs: a Latin letter, or a character of another script (two-
// and three-byte UTF-8 outside the punctuation, arrows and shapes block
// U+2000-U+2BFF that the on-screen controls draw with).
bool HasLetters(const std::string& s) {
  if (s == "II") return false;  // the pause sign
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isalpha(c)) return true;
    if (c >= 0xC3 && c < 0xE2) return true;  // U+00C0-U+1FFF: accented Latin, Cyrillic, Arabic ...
    if (c == 0xE2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xB0)
      return true;              // U+2C00+
    if (c > 0xE2) return true;  // CJK ...
  }
  return false;
}

class Translation : public MenuFixture {
 protected:
  // The texts of the scene a player may read, with where they are.
  std::map<std::string, std::string> Readable() {
    std::map<std::string, std::string> out;
    for (Text* t : engine->FindObjectsOfType<Text>(true)) {
      if (!HasLetters(t->text) || IsNameText(*t)) continue;
      std::string path;
      for (Transform* p = &t->transform(); p; p = p->parent()) path = "/" + p->gameObject().name() + path;
      out.emplace(t->text, path);
    }
    return out;
  }
  void ExpectInEveryLanguage(const std::map<std::string, std::string>& texts) {
    const TextBook& book = TextBook::Shared();
    for (const auto& [text, where] : texts) {
      if (!book.FieldOf(text)) {
        ADD_FAILURE() << "\"" << text << "\" (" << where << ") is not in the language document";
        continue;
      }
      for (int d = 2; d <= 10; ++d)
        EXPECT_TRUE(book.Translate(text, ItemLoader::KeyOfLanguage(d)))
            << "\"" << text << "\" (" << where << ") has no " << ItemLoader::KeyOfLanguage(d) << " text";
    }
  }
  // In language d no readable text shows its English words (unless the
  // language writes them the same).
  void ExpectShownIn(int d, const std::map<std::string, std::string>& english) {
    engine->prefs().SetInt("dil", d);
    Frames(1);
    const std::string key = ItemLoader::KeyOfLanguage(d);
    for (const auto& [text, where] : Readable()) {
      const auto it = english.find(text);
      if (it == english.end()) continue;
      const auto own = TextBook::Shared().Translate(text, key);
      EXPECT_TRUE(own && *own == text) << "\"" << text << "\" (" << where << ") still in English in " << key;
    }
  }
};

TEST_F(Translation, EveryMenuTextIsInTheNineLanguagesAndShowsInTheChosenOne) {
  engine->prefs().SetInt("ilkBas", 1);
  engine->prefs().SetInt("dil", 3);
  Boot();
  auto texts = Readable();
  // What the career card shows for each level once pressed.
  auto& levels = *engine->FindIncludingInactive("singleMenu_yonetim")->GetComponent<Behaviour>();
  for (int n = 1; n <= 20; ++n) {
    levels.Call("level" + std::to_string(n) + "_bttn");
    Frames(1);
    for (auto& entry : Readable()) texts.insert(entry);
  }
  // And what the quick race says of the track it drew.
  auto* about = engine->FindObjectsOfType<randomLevelBilgilendirme>(true).front();
  for (int level : {1, 2, 7}) {
    about->quickRace->randomLevel = level;
    about->level1_bttn();
    Frames(1);
    for (auto& entry : Readable()) texts.insert(entry);
  }
  ExpectInEveryLanguage(texts);
  for (int d : {2, 4, 6, 8, 10}) ExpectShownIn(d, texts);
}

TEST_F(Translation, EveryRaceScreenTextIsInTheNineLanguages) {
  engine->prefs().SetInt("ilkBas", 1);
  engine->prefs().SetInt("dil", 3);
  Boot();
  store->levelBestTimes[0] = 61.5f;  // the card shows the best to beat
  engine->scenes().LoadScene("lvl1");
  Frames(3);
  auto texts = Readable();
  denemeFinishv2& finish = *engine->FindObjectsOfType<denemeFinishv2>().front();
  finish.bestTimeTxt->text = "BEST 01:01:50";
  engine->Find(objectnames::kGenelOyunScript)->GetComponent<oynamaEkranYonetim>()->isFinish = true;
  engine->Find(objectnames::kFailPanel)->GetComponent<crashFail>()->isFail = true;
  Frames(2);
  for (auto& entry : Readable()) texts.insert(entry);
  for (int place = 1; place <= 4; ++place) texts.emplace(denemeFinishv2::PlaceText(place), "the place badge");
  texts.emplace("NEW BEST!", "the best time");
  ExpectInEveryLanguage(texts);
  ExpectShownIn(7, texts);
}

}  // namespace
}  // namespace moto::test
