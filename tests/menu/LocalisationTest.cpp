// The menu's labels in nine languages: first-start settings, the language
// button's cycle, and what a missing or odd language document does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "menu/localisation/ItemContainer.h"
#include "menu/localisation/ItemLoader.h"
#include "menu/localisation/LocalisedTexts.h"
#include "menu/localisation/TextBook.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "support/TempDir.h"

namespace moto {
namespace {

class Localisation : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAssetsDir(std::string(MOTO_SOURCE_DIR) + "/assets");
    for (const char* n : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(n);
  }
  void TearDown() override { SetAssetsDir(std::string(MOTO_SOURCE_DIR) + "/assets"); }

  // A menu with the loader and its labels; Start runs on the first frame.
  ItemLoader& Menu() {
    auto batch = engine.DeferAwake();
    GameObject& go = engine.CreateObject("ItemLoader");
    ItemLoader& loader = go.AddComponent<ItemLoader>();
    GameObject& languageButton = engine.CreateObject("languageText");
    languageLabel = &languageButton.AddComponent<Text>();
    loader.languageText = &languageButton;
    for (Ref<Text>* label : {&loader.singleRace, &loader.garage, &loader.shop, &loader.options, &loader.race,
                             &loader.soundOn, &loader.soundOff, &loader.musicOn, &loader.musicOff,
                             &loader.button, &loader.tilt, &loader.multiplayer}) {
      Text& t = engine.CreateObject("label").AddComponent<Text>();
      t.text = "scene text";
      *label = &t;
    }
    return loader;
  }

  Engine engine;
  Text* languageLabel = nullptr;
};

TEST_F(Localisation, FirstStartWritesDefaultsAndTakesTheDeviceLanguage) {
  const struct {
    const char* locale;
    int dil;
    const char* singleRace;
  } cases[] = {
      {"ja_JP.UTF-8", 3, "Single Race"},  // not one of ours: English
      {"tr_TR.UTF-8", 2, "Tek Yarış"},
      {"pt_BR.UTF-8", 9, "Corrida Individual"},
      {"zh_CN.UTF-8", 8, "单人比赛"},
      {"zh_TW.UTF-8", 3, "Single Race"},  // traditional Chinese is not in the document
      {"ar_EG.UTF-8", 6, "سباق فردي"},
  };
  for (const auto& c : cases) {
    Engine e;
    setenv("LANG", c.locale, 1);
    GameObject& go = e.CreateObject("ItemLoader");
    ItemLoader& loader = go.AddComponent<ItemLoader>();
    Text& single = e.CreateObject("singleRace").AddComponent<Text>();
    loader.singleRace = &single;
    e.Frame(1.0f / 60.0f);
    EXPECT_EQ(e.prefs().GetInt("dil"), c.dil) << c.locale;
    EXPECT_EQ(single.text, c.singleRace) << c.locale;
    EXPECT_EQ(e.prefs().GetInt("ilkBas"), 1);
    EXPECT_EQ(e.prefs().GetFloat("sens"), 0.5f);
    EXPECT_EQ(e.prefs().GetString("playerName"), "Player");
    EXPECT_EQ(e.time().targetFrameRate, 60);
    EXPECT_FALSE(e.prefs().HasKey("sound"));  // sound and music stay absent: on
  }
}

TEST_F(Localisation, StoredZeroSensitivityIsReplacedOnEveryMenuStart) {
  engine.prefs().SetInt("ilkBas", 1);
  engine.prefs().SetInt("dil", 5);
  engine.prefs().SetFloat("sens", 0.0f);
  Menu();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.prefs().GetFloat("sens"), 0.5f);
  EXPECT_EQ(engine.prefs().GetString("playerName"), "");  // not a first start
}

TEST_F(Localisation, LanguageButtonCyclesTwoToTenAndShowsEachName) {
  engine.prefs().SetInt("ilkBas", 1);
  engine.prefs().SetInt("dil", 10);
  ItemLoader& loader = Menu();
  engine.Frame(1.0f / 60.0f);
  // Each language by its own name (the entry's "languageName").
  EXPECT_EQ(languageLabel->text, "Русский");
  const char* expected[] = {"Türkçe",  "English", "Français",  "Deutsch", "العربية",
                            "Español", "中文",    "Português", "Русский", "Türkçe"};
  for (const char* name : expected) {
    loader.Call("languageSelection");
    EXPECT_EQ(languageLabel->text, name);
  }
  EXPECT_EQ(engine.prefs().GetInt("dil"), 2);
  loader.diller = 1;  // a stored 1 also moves on to 2
  loader.languageSelection();
  EXPECT_EQ(loader.diller, 2);
  EXPECT_EQ(loader.garage->text, "Garaj");
  // Sound and music share the entry's two words; multiplayer is never set.
  EXPECT_EQ(loader.soundOn->text, "Açık");
  EXPECT_EQ(loader.musicOn->text, "Açık");
  EXPECT_EQ(loader.soundOff->text, "Kapalı");
  EXPECT_EQ(loader.musicOff->text, "Kapalı");
  EXPECT_EQ(loader.multiplayer->text, "scene text");
}

TEST_F(Localisation, EveryLanguageOfTheDocumentHasEveryLabel) {
  const auto doc = ItemContainer::Load("items");
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->items.size(), 9u);
  for (int d = 2; d <= 10; ++d) {
    int found = 0;
    for (const Item& item : doc->items) {
      if (item.name != ItemLoader::KeyOfLanguage(d)) continue;
      ++found;
      for (const std::string* field :
           {&item.singleRace, &item.garage, &item.shop, &item.options, &item.race, &item.lowterrainquality,
            &item.mediumterrainquality, &item.highterrainquality, &item.bttnOn, &item.bttnOFF, &item.button,
            &item.tilt})
        EXPECT_FALSE(field->empty()) << item.name;
    }
    EXPECT_EQ(found, 1) << ItemLoader::KeyOfLanguage(d);
  }
}

TEST_F(Localisation, OddDocumentsLeaveTheSceneTextsOrLetTheLaterEntryWin) {
  const ::moto::test::TempDir tmp;
  const std::string dir = tmp.path();
  std::filesystem::create_directories(dir);
  SetAssetsDir(dir);
  const struct {
    const char* xml;  // nullptr: no document at all
    const char* garage;
  } cases[] = {
      {nullptr, "scene text"},
      {"<ItemCollection><Items><Item name=\"German\">", "scene text"},  // malformed
      {"<Other><Items><Item name=\"German\"><garage>G</garage></Item></Items></Other>", "scene text"},
      {"<ItemCollection><Items><Item name=\"german\"><garage>g</garage></Item></Items></ItemCollection>",
       "scene text"},  // keys are case-sensitive
      {"<ItemCollection><Items><Item name=\"German\"><garage>first</garage></Item>"
       "<Item name=\"German\"><garage>second</garage></Item></Items></ItemCollection>",
       "second"},
      {"<ItemCollection><Items><Item name=\"German\"><shop>Laden</shop></Item></Items></ItemCollection>",
       ""},  // an absent element is an empty label
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir + "/items.xml");
    if (c.xml) std::ofstream(dir + "/items.xml") << c.xml;
    Engine e;
    e.prefs().SetInt("ilkBas", 1);
    e.prefs().SetInt("dil", 5);
    ItemLoader& loader = e.CreateObject("ItemLoader").AddComponent<ItemLoader>();
    Text& garage = e.CreateObject("garage").AddComponent<Text>();
    garage.text = "scene text";
    loader.garage = &garage;
    e.Frame(1.0f / 60.0f);
    EXPECT_EQ(garage.text, c.garage) << (c.xml ? c.xml : "(none)");
    EXPECT_EQ(e.prefs().GetInt("dil"), 5);
  }
  std::filesystem::remove_all(dir);
}

// A damaged document is told once, with its file and what is wrong, however
// often the language button reads it.
TEST_F(Localisation, ADamagedDocumentIsToldOnceWithItsFault) {
  const std::string dir = std::filesystem::temp_directory_path() / "moto-items-damaged";
  std::filesystem::create_directories(dir);
  SetAssetsDir(dir);
  const struct {
    const char* xml;  // nullptr: no document at all
    const char* said;
  } cases[] = {
      {"<ItemCollection><Items><Item name=\"German\">", "not XML"},
      {"<Other/>", "not <ItemCollection>"},
      {nullptr, "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::filesystem::remove(dir + "/items.xml");
    if (c.xml) std::ofstream(dir + "/items.xml") << c.xml;
    test::LogCapture log;
    ItemLoader& loader = Menu();
    engine.Frame(1.0f / 60.0f);  // Start applies the stored language
    loader.languageSelection();
    loader.languageSelection();
    int lines = 0;
    for (const auto& l : log.lines) lines += l.find(dir + "/items.xml") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Has(c.said));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace moto

namespace moto {
namespace {

// The phrase book behind every screen's texts: exact texts first, then the
// text with its numbers taken out, the numbers put back in the language's
// order; what the document lacks stays untranslated.
TEST(TextBookTest, TranslatesTextsAndKeepsTheirNumbers) {
  const auto document = ItemContainer::Parse(R"(<ItemCollection><Items>
    <Item name="English"><garage>Garage</garage><levelN>Level {1}</levelN>
      <need>{1} stars in pack {2}</need><top>Top 10</top><best>BEST {1}</best>
      <line1 written=" Ride Level1 Txt1">Open hills</line1><scene>no scene ('{1}')</scene></Item>
    <Item name="TR"><garage>Garaj</garage><levelN>Seviye {1}</levelN>
      <need>{2}. pakette {1} yıldız</need><top>En iyi 10</top><line1>Açık tepeler</line1>
      <scene>sahne yok ('{1}')</scene></Item>
  </Items></ItemCollection>)");
  ASSERT_TRUE(document);
  const TextBook book(*document);
  const struct {
    const char* english;
    const char* turkish;  // nullptr: stays as it is
  } cases[] = {
      {"Garage", "Garaj"},                                  // a menu label
      {"Level 12", "Seviye 12"},                            // a number kept
      {"6 stars in pack 1", "1. pakette 6 yıldız"},         // two, in the language's order
      {"Top 10", "En iyi 10"},                              // an exact text wins over its pattern
      {"BEST 01:20:50", nullptr},                           // the language lacks the field
      {"Shop", nullptr},                                    // not in the English entry
      {"12", nullptr},                                      // a number alone
      {" Ride Level1 Txt1", "Açık tepeler"},                // the key a component writes for a field
      {"no scene ('quarry 2')", "sahne yok ('quarry 2')"},  // a quoted name kept whole
  };
  for (const auto& c : cases) {
    const auto t = book.Translate(c.english, "TR");
    if (c.turkish) {
      EXPECT_EQ(t.value_or("(none)"), c.turkish) << c.english;
    } else {
      EXPECT_FALSE(t) << c.english;
    }
  }
  EXPECT_EQ(book.Translate(" Ride Level1 Txt1", "English").value_or("(none)"), "Open hills")
      << "never the key";
  std::vector<std::string> numbers;
  EXPECT_EQ(TextBook::Pattern("BEST 01:20:50 after 3.5 s", &numbers), "BEST {1} after {2} s");
  EXPECT_EQ(numbers, (std::vector<std::string>{"01:20:50", "3.5"}));
  numbers.clear();
  EXPECT_EQ(TextBook::Pattern("no scene ('lvl21') after 3 s", &numbers), "no scene ('{1}') after {2} s");
  EXPECT_EQ(numbers, (std::vector<std::string>{"lvl21", "3"}));
}

// The scene's texts show in the chosen language, also when a component
// writes them later; what the player types in a field stays as typed, from
// its first frame on, even when it is a word the document knows.
TEST_F(Localisation, SceneTextsFollowTheLanguageAndTypedTextStays) {
  engine.prefs().SetInt("dil", 2);  // Turkish
  engine.CreateObject("texts").AddComponent<LocalisedTexts>();
  Text& label = engine.CreateObject("label").AddComponent<Text>();
  label.text = "Single Race";
  GameObject& fieldObject = engine.CreateObject("nameField");
  InputField& field = fieldObject.AddComponent<InputField>();
  Text& typed = engine.CreateObject("typed", &fieldObject.transform()).AddComponent<Text>();
  field.textComponent = &typed;
  typed.text = "Single Race";
  const struct {
    const char* written;  // into the label by a component; nullptr: nothing
    const char* typed;    // into the field by the player; nullptr: nothing
    const char* label;
  } frames[] = {
      {nullptr, nullptr, "Tek Yarış"},
      {"Garage", "Garage", "Garaj"},
      {nullptr, nullptr, "Garaj"},
      {"Single Race", "Single", "Tek Yarış"},
  };
  for (const auto& f : frames) {
    if (f.written) label.text = f.written;
    const std::string player = f.typed ? f.typed : typed.text;
    typed.text = player;
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(label.text, f.label);
    EXPECT_EQ(typed.text, player);
  }
}

}  // namespace
}  // namespace moto
