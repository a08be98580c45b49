// Every text a player reads on the menu and the race screens is in the
// language document for all nine languages, and shows in the chosen one.
// A new label without its translations fails here, naming the label.
#include <set>

#include "MenuFixture.h"
#include "common/ObjectNames.h"
#include "menu/freeridemenuyntm.h"
#include "menu/localisation/ItemLoader.h"
#include "menu/localisation/TextBook.h"
#include "menu/mltpquickrace.h"
#include "menu/randomLevelBilgilendirme.h"
#include "platform/ui/Text.h"
#include "race/crashFail.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"
#include "replay/ReplayFile.h"
#include "replay/ReplaySystem.h"
#include "replay/SimulationVersion.h"
#include "scenes/menu/BoardGhost.h"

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
  // them, and the connected controller by its own name and the frame rate
  // by its figures (each from a translated pattern).
  if (o.name() == "padName" || (o.name() == "value" && above == "frameRate")) return true;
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
  // And the free-ride page's lines, which its menu writes as keys.
  auto* freeRide = engine->FindObjectsOfType<freeridemenuyntm>(true).front();
  for (int level = 1; level <= 4; ++level) {
    freeRide->freeRideLvlButton(level);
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

// The ghost card's status line on each of its paths (the board without a
// kept run, runs that cannot be this level's, the trace refused with the
// judge's finding, the ghost ready) shows in every one of the nine
// languages: each part of the line is a document entry and shows translated.
TEST_F(Translation, TheGhostCardsLinesShowInTheNineLanguages) {
  Boot();
  // Level 1's panel, which holds the card.
  ASSERT_EQ(
      Script("tap Canvas/singleRaceButton\nwait 60\ntap Canvas/careerPanel/card/levelPage1/level1\nwait 5\n"),
      "");
  BoardGhost* ghost = engine->FindObjectsOfType<BoardGhost>(true).front();
  ASSERT_TRUE(ghost && ghost->status);
  replay::ReplaySystem& replays = replay::ReplaySystem::Of(*engine);
  std::string tracing;  // the line shown while the trace rides
  std::string judge;    // what the stand-in judge finds; none: the ghost is traced
  replays.traceRun = [&](const replay::Replay&, std::string* why) -> std::optional<replay::GhostTrack> {
    tracing = ghost->status->text;
    if (judge.empty()) return replay::GhostTrack{};
    *why = judge;
    return std::nullopt;
  };
  auto runOf = [](auto change) {
    replay::Replay run;
    run.info.simVersion = replay::kSimulationVersion;
    run.info.level = "lvl1";
    run.info.finished = true;
    run.info.raceTime = 61.5f;
    change(run);
    return replay::Encode(run);
  };
  const auto asIs = [](replay::Replay&) {};
  struct Case {
    const char* what;
    std::string bytes;  // taken as level 1's run; empty: a board row without a kept run
    std::string judge;
    std::vector<std::string> parts;  // the English line as said, in its translated parts
  };
  const Case cases[] = {
      {"no run kept", "", "", {"Only a time marked \u2713 has its run kept"}},
      {"unreadable", "not a run", "", {"The run cannot be read"}},
      {"other build",
       runOf([](replay::Replay& r) { r.info.simVersion ^= 1; }),
       "",
       {"This run was made by a game whose race differs from this one"}},
      {"other level",
       runOf([](replay::Replay& r) { r.info.level = "lvl2"; }),
       "",
       {"This run is of lvl2, not of level 1"}},
      {"not finished",
       runOf([](replay::Replay& r) { r.info.finished = false; }),
       "",
       {"This run does not reach the finish"}},
      {"refused by time",
       runOf(asIs),
       "rides to 61.25 s, not the claimed 61.5 s",
       {"This run does not ride here as it claims:", "rides to 61.25 s, not the claimed 61.5 s"}},
      {"refused by level",
       runOf(asIs),
       "recorded on another level, or another version of lvl1",
       {"This run does not ride here as it claims:",
        "recorded on another level, or another version of lvl1"}},
      {"refused by scene name",
       runOf(asIs),
       "names no race scene ('quarry 2')",
       {"This run does not ride here as it claims:", "names no race scene ('quarry 2')"}},
      {"ready", runOf(asIs), "", {"Ghost ready: 01:01:50"}},
  };
  const TextBook& book = TextBook::Shared();
  for (int d = 2; d <= 10; ++d) {
    const std::string key = ItemLoader::KeyOfLanguage(d);
    engine->prefs().SetInt("dil", d);
    Frames(1);
    for (const Case& c : cases) {
      SCOPED_TRACE(key + ", " + c.what);
      judge = c.judge;
      if (c.bytes.empty())
        ghost->Call("Row0");
      else
        ghost->Take(1, c.bytes);
      Frames(1);
      std::string expected;
      for (const std::string& part : c.parts) {
        const std::optional<std::string> own = book.Translate(part, key);
        EXPECT_TRUE(own) << "\"" << part << "\" has no " << key << " text";
        expected += (expected.empty() ? "" : " ") + own.value_or(part);
      }
      EXPECT_EQ(ghost->status->text, expected);
    }
    ExpectInEveryLanguage({{tracing, "the ghost card while it traces"}});
  }
}

}  // namespace
}  // namespace moto::test
