// The menu scene as the player meets it: the settings writing their keys and
// taking effect at once, the first start, the main menu's slides, free ride,
// the quick race, the shop video and the link row.
#include <set>

#include "menu/MenuFixture.h"
#include "menu/UIManager.h"
#include "menu/localisation/ItemLoader.h"
#include "menu/mltpquickrace.h"
#include "menu/shopMenu.h"
#include "menu/sosyalMenuBtnYonetim.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace moto::test {
namespace {

constexpr const char* kSettings = "Canvas/settingsPanel/card/";

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

using MenuScene = MenuFixture;

TEST_F(MenuScene, FirstStartOnAJapaneseDeviceIsEnglishWithDefaultSettings) {
  setenv("LANG", "ja_JP.UTF-8", 1);
  Boot();
  Prefs& p = engine->prefs();
  EXPECT_EQ(p.GetInt("ilkBas"), 1);
  EXPECT_EQ(p.GetInt("dil"), 3);
  EXPECT_EQ(p.GetInt("quality"), 0);
  EXPECT_EQ(p.GetInt("kontrol"), 0);
  EXPECT_EQ(p.GetFloat("sens"), 0.5f);
  EXPECT_EQ(p.GetString("playerName"), "Player");
  EXPECT_EQ(Get<Text>("Canvas/singleRaceButton/label").text, "Single Race");
  EXPECT_EQ(Named("languageButton").GetComponentInChildren<Text>(true)->text, "English");
  // High quality, sound and music on, buttons lit; the slider at 0.5.
  const Color white{1, 1, 1, 1};
  for (const char* lit : {"highQuality", "soundOnBtnn", "musicOnBtn", "buttonBtn"}) {
    const char* name = std::string(lit) == "highQuality" ? "trrn_qlty_high" : lit;
    EXPECT_TRUE(Same(Named(name).GetComponentInChildren<Text>(true)->color, white)) << lit;
  }
  EXPECT_EQ(AudioListener::volume(*engine), 1.0f);
  EXPECT_TRUE(Get<AudioSource>("Main Camera").enabled());
}

TEST_F(MenuScene, ArabicIsAppliedToTheMenuLabels) {
  engine->prefs().SetInt("ilkBas", 1);
  engine->prefs().SetInt("dil", 6);
  Boot();
  EXPECT_EQ(Get<Text>("Canvas/singleRaceButton/label").text, "سباق فردي");
  EXPECT_EQ(Named("languageButton").GetComponentInChildren<Text>(true)->text, "العربية")
      << "each language by its own name";
  // Beyond the labels the language loader sets: the rest of the menu too.
  EXPECT_EQ(Get<Text>("Canvas/freerideButton/label").text, "قيادة حرة");
  Transform* lock = Named("careerPanel").transform().Find("card/levelPage1/level5/lock");
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->Find("locked")->gameObject().GetComponent<Text>()->text, "مقفل");
  EXPECT_EQ(lock->Find("needPlate/need")->gameObject().GetComponent<Text>()->text, "6 نجوم في الحزمة 1");
}

TEST_F(MenuScene, SettingsWriteTheirKeysAndTakeEffectAtOnce) {
  Boot();
  const std::string s = kSettings;
  EXPECT_EQ(Script("press Canvas/optionsButton\nwait 30\n"
                   "press " +
                   s +
                   "soundSet/soundOffBttn\nexpect-pref sound 1\n"
                   "press " +
                   s +
                   "musicSet/musicOffBtn\nexpect-pref music 1\n"
                   "press " +
                   s +
                   "terrainQuality/trrn_qlty_low\nexpect-pref quality 2\n"
                   "press " +
                   s +
                   "terrainQuality/trrn_qlty_medium\nexpect-pref quality 1\n"
                   "press " +
                   s +
                   "controlSet/tiltBtn\nexpect-pref kontrol 1\n"
                   "press " +
                   s +
                   "controlSet/bluetoothBtn\nexpect-pref kontrol 3\n"
                   "slide " +
                   s + "sensitivitySet/Sensitivity 0\nexpect-pref sens 0\n"),
            "");
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f);          // every sound muted
  EXPECT_FALSE(Get<AudioSource>("Main Camera").enabled());  // the music stopped
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  for (const char* name : {"buttonBtn", "tiltBtn", "joystickBtn"})
    EXPECT_TRUE(Same(Named(name).GetComponentInChildren<Text>(true)->color, grey)) << name;

  // The next start of the menu: a stored 0 sensitivity is back at 0.5, and
  // sound and music stay off.
  EXPECT_EQ(Script("press " + s + "back\nwait 60\nexpect-pref sens 0\n"), "");
  engine->scenes().LoadScene("leveller_son/menu1");
  Frames(3);
  EXPECT_EQ(engine->prefs().GetFloat("sens"), 0.5f);
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f);
  EXPECT_FALSE(Get<AudioSource>("Main Camera").enabled());
  EXPECT_EQ(Script("press Canvas/optionsButton\nwait 30\n"
                   "press " +
                   s +
                   "soundSet/soundOnBtnn\nexpect-pref sound 0\n"
                   "press " +
                   s + "terrainQuality/trrn_qlty_high\nexpect-pref quality 0\n"),
            "");
  EXPECT_EQ(AudioListener::volume(*engine), 1.0f);
}

// Main button k, its sub-menu's back control, and what the camera draws there.
TEST_F(MenuScene, MainMenuSlidesIntoEachSubMenuAndBack) {
  const struct {
    const char* button;
    const char* back;
    std::uint32_t mask;
  } cases[] = {
      {"singleRaceButton", "Canvas/careerPanel/card/back", 32u},
      {"garageButton", "Canvas/garagePanel/card/back", 32u | 4194304u},
      {"shopButton", "Canvas/shopPanel/card/back", 32u},
      {"optionsButton", "Canvas/settingsPanel/card/back", 32u | 256u},
  };
  const char* names[] = {"Canvas/singleRaceButton", "Canvas/garageButton", "Canvas/shopButton",
                         "Canvas/optionsButton"};
  const char* pieces[] = {"topPiece",   "freerideButton", "multiplayerButton",
                          "sosyalMenu", "registerTop",    "exitButton"};
  Boot();
  UIManager& ui = *engine->FindObjectOfType<UIManager>();
  std::array<Vec2, 6> start;
  for (int i = 0; i <= 5; ++i) start[i] = ui.rect[i]->anchoredPosition;
  Frames(30);  // right after the start nothing moves
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(ui.rect[i]->anchoredPosition, start[i]) << i;

  for (int k = 1; k <= 4; ++k) {
    const auto& c = cases[k - 1];
    EXPECT_EQ(Script(std::string("press Canvas/") + c.button +
                     "\nwait 150\nexpect-active Canvas/exitButton false\n"),
              "")
        << c.button;
    EXPECT_EQ(ui.MenuCam->cullingMask, c.mask) << c.button;
    EXPECT_TRUE(Named("shield").activeSelf());
    for (int j = 1; j <= 4; ++j) {
      const Vec2 p = ui.rect[j]->anchoredPosition;
      if (j == k) {
        EXPECT_GE(p.y, ui.UpTarget - 5.0f) << c.button;
        continue;
      }
      EXPECT_LE(p.x, ui.LeftTarget + 5.0f) << c.button << " moves " << j;
      // Gone from the screen, not left dimmed at its edge behind the page.
      EXPECT_LT(Get<Image>(names[j - 1]).canvasRect().max.x, 0.0f) << c.button << " hides " << j;
    }
    // Nothing else of the main menu either: the bar, the side buttons, the
    // links, Exit and Profile are hidden or off the screen.
    const UiRect screen{Vec2(0.0f), Get<Canvas>("Canvas").size()};
    for (const char* piece : pieces) {
      const GameObject& go = Named(piece);
      const UiRect r = go.GetComponent<RectTransform>()->canvasRect();
      const bool offScreen = r.max.x <= screen.min.x || r.min.x >= screen.max.x || r.max.y <= screen.min.y ||
                             r.min.y >= screen.max.y;
      EXPECT_TRUE(!go.activeInHierarchy() || offScreen) << c.button << " leaves " << piece << " on screen";
    }
    EXPECT_EQ(Script(std::string("press ") + c.back + "\nwait 180\nexpect-active Canvas/exitButton true\n"),
              "")
        << c.back;
    EXPECT_EQ(ui.MenuCam->cullingMask, 0xFFFFFFFFu);
    EXPECT_FALSE(Named("shield").activeSelf());
    for (int j = 1; j <= 4; ++j) {
      const Vec2 p = ui.rect[j]->anchoredPosition;
      if (j == k) {
        EXPECT_NEAR(p.y, start[j].y, 5.0f) << c.button;
      } else {
        EXPECT_EQ(p.x, start[j].x) << c.button << " returns " << j;
        EXPECT_EQ(p.y, start[j].y - 5.0f) << c.button << " returns " << j;
      }
    }
    // The top bar is back exactly where it stood, visit after visit.
    EXPECT_EQ(ui.rect[0]->anchoredPosition, start[0]) << c.button;
    for (const char* piece : pieces)
      EXPECT_TRUE(Named(piece).activeInHierarchy()) << c.button << " " << piece;
  }
}

TEST_F(MenuScene, ExitShowsTheShieldAndQuitsWithoutMoving) {
  Boot();
  UIManager& ui = *engine->FindObjectOfType<UIManager>();
  const Vec2 career = ui.rect[1]->anchoredPosition;
  EXPECT_EQ(Script("press Canvas/exitButton\nwait 30\n"), "");
  EXPECT_TRUE(engine->app().quitRequested());
  EXPECT_TRUE(Named("shield").activeSelf());
  EXPECT_EQ(ui.rect[1]->anchoredPosition, career);
}

// The menu writes each line as its key (" Free Ride Level1 Txt1" ...); the
// page shows the key's text, never the key.
TEST_F(MenuScene, FreeRideDescribesEachLevelAndStartsItsScene) {
  const struct {
    int level;
    const char* line1;
    const char* line4;
  } cases[] = {
      {1, "Open Valley: green hills, hard dirt", "Berms and rollers at your own pace"},
      {2, "Levels 2-4: 1.5 km loops, ramps all about", "Level 4, the forest: mud and roots"},
      // 3 and 4 share level 2's lines, which name each of the three
      {3, "Levels 2-4: 1.5 km loops, ramps all about", "Level 4, the forest: mud and roots"},
      {4, "Levels 2-4: 1.5 km loops, ramps all about", "Level 4, the forest: mud and roots"},
  };
  for (const auto& c : cases) {
    NewEngine();
    Boot();
    const std::string n = std::to_string(c.level);
    const std::string card = "Canvas/freeRidePanel/card/";
    EXPECT_EQ(
        Script("press Canvas/freerideButton\nwait 2\npress " + card + "freeRideLvl" + n + "Button\nwait 2\n"),
        "");
    EXPECT_EQ(Get<Text>(card + "freeridelvlbilgilendirme/freeridelvltext1").text, c.line1);
    EXPECT_EQ(Get<Text>(card + "freeridelvlbilgilendirme/freeridelvltext4").text, c.line4);
    EXPECT_EQ(Script("press " + card + "freeracepnl/freeRideRaceStart\nexpect-pref freeridelvl " + n + "\n" +
                     "wait-scene lvl_freeride" + n + " 5\n"),
              "")
        << c.level;
    EXPECT_EQ(engine->prefs().GetInt("freerideRaceControl"), 0);  // the loader took the request
    EXPECT_EQ(store->freerideSecilenLevel, c.level);
  }
}

TEST_F(MenuScene, QuickRaceStartsOnlyWithFourSeatsReady) {
  Boot();
  const std::string seat = "Canvas/quickRacePanel/card/mltp_player";
  std::string three;
  for (int k = 1; k <= 3; ++k) three += "press " + seat + std::to_string(k) + "_pnl/ready\n";
  EXPECT_EQ(
      Script("press Canvas/multiplayerButton\nwait 2\npress Canvas/multiplayerPanel/card/mltpQuickRace\n"
             "wait 2\n" +
             three +
             "wait 10\nexpect-scene menu1\n"
             "press Canvas/quickRacePanel/card/reset\nwait 2\n"
             "press " +
             seat + "4_pnl/ready\nwait 10\nexpect-scene menu1\n"),
      "");
  mltpquickrace& quick = *engine->FindObjectOfType<mltpquickrace>();
  for (int k = 1; k <= 4; ++k) {
    const Color c = Named(seat + std::to_string(k) + "_pnl/ready").GetComponent<Image>()->color;
    EXPECT_TRUE(Same(c, k == 4 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1})) << k;
  }
  const int level = quick.randomLevel;
  ASSERT_GE(level, 1);
  ASSERT_LE(level, 20);
  EXPECT_EQ(Script(three + "wait-scene level" + std::to_string(level) + " 5\n"), "");
}

TEST_F(MenuScene, QuickRaceDrawsEveryLevelOverManyOpenings) {
  Boot();
  mltpquickrace& quick = *engine->FindObjectOfType<mltpquickrace>(true);
  std::set<int> drawn;
  for (int i = 0; i < 600; ++i) {
    quick.mltpQuickRaceMenuEnable();
    drawn.insert(quick.randomLevel);
  }
  EXPECT_EQ(drawn.size(), 20u);
  EXPECT_EQ(*drawn.begin(), 1);
  EXPECT_EQ(*drawn.rbegin(), 20);
}

TEST_F(MenuScene, ShopVideoPaysExactlyItsCoinsOverAPendingRaceReward) {
  Boot();
  const int coinsBefore = store->coin;
  store->tempcoin = 77;  // a race reward that was never paid
  const int pays = engine->FindObjectOfType<shopMenu>(true)->rewardedVideoCoin;
  EXPECT_EQ(
      Script("press Canvas/shopButton\nwait 30\npress Canvas/shopPanel/card/videoPnl/shopMenuRewardedAds\n"
             "wait 30\n"),
      "");
  EXPECT_EQ(store->coin, coinsBefore + pays);
  EXPECT_EQ(store->tempcoin, 0);
  // The top bar, hidden behind the shop, shows them once back on the main menu.
  EXPECT_EQ(Script("press Canvas/shopPanel/card/back\nwait 150\n"), "");
  EXPECT_EQ(Get<Text>("Canvas/topPiece/coinTextDurum").text, std::to_string(coinsBefore + pays));
}

TEST_F(MenuScene, LinkRowAfterDisableThenEnableLeavesRateHidden) {
  Boot();
  sosyalMenuBtnYonetim& row = *engine->FindObjectOfType<sosyalMenuBtnYonetim>();
  // No address in this build: the whole row is hidden.
  for (const Ref<GameObject>* b : {&row.rateUs, &row.facebookBtn, &row.privacyPolicyBtn})
    EXPECT_FALSE((*b)->activeSelf());
  row.links = {"store://game",      "https://f.example",
               "https://t.example", "https://i.example",
               "https://y.example", "",
               "https://p.example", ""};  // no Google+ page
  row.sosyalBtnDisable();
  row.sosyalBtnEnable();
  EXPECT_FALSE(row.rateUs->activeSelf());
  EXPECT_FALSE(row.GplusBtn->activeSelf());
  for (const Ref<GameObject>* b :
       {&row.facebookBtn, &row.twitterBtn, &row.instagramBtn, &row.youtubeBtn, &row.privacyPolicyBtn})
    EXPECT_TRUE((*b)->activeSelf()) << (*b)->name();
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// The arrows move the focus (the first press takes the first button),
// Return presses, Escape goes back.
TEST_F(MenuFixture, KeyboardReachesASubMenuAndBack) {
  Boot();
  EXPECT_EQ(
      Script(
          "key down\nwait 1\nkey down\nwait 1\nkey down\nwait 1\nkey return\nwait 60\n"
          "expect-active Canvas/shopPanel true\nexpect-active focusFrame false\n"
          "key escape\nwait 150\nexpect-active Canvas/shopPanel false\nexpect-active Canvas/exitButton true\n"
          "key up\nwait 1\nkey return\nwait 30\nexpect-active Canvas/careerPanel true\n"),
      "");
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// Phone and desktop screens: every main-menu control lies on the screen and
// the big buttons stay clear of the top piece and of the row below them.
TEST_F(MenuFixture, MainMenuFitsPhoneAndDesktopScreens) {
  const struct { int width, height; } screens[] = {{2340, 1080}, {1280, 720}, {1920, 1080}, {2048, 1536}};
  Boot();
  UISystem& ui = UISystem::Install(*engine);
  for (const auto& s : screens) {
    engine->screen().width = s.width;
    engine->screen().height = s.height;
    ui.LayoutAll();
    const Vec2 size = Named("Canvas").GetComponent<Canvas>()->size();
    const UiRect top = Get<RectTransform>("Canvas/topPiece").canvasRect();
    const UiRect freeRide = Get<RectTransform>("Canvas/freerideButton").canvasRect();
    for (const char* name : {"singleRaceButton", "garageButton", "shopButton", "optionsButton", "exitButton",
                             "freerideButton", "multiplayerButton"}) {
      const UiRect r = Get<RectTransform>(std::string("Canvas/") + name).canvasRect();
      EXPECT_GE(r.min.x, 0.0f) << name << " " << s.width;
      EXPECT_GE(r.min.y, 0.0f) << name << " " << s.width;
      EXPECT_LE(r.max.x, size.x) << name << " " << s.width;
      EXPECT_LE(r.max.y, size.y) << name << " " << s.width;
    }
    EXPECT_LE(Get<RectTransform>("Canvas/singleRaceButton").canvasRect().max.y, top.min.y) << s.width;
    EXPECT_GE(Get<RectTransform>("Canvas/optionsButton").canvasRect().min.y, freeRide.max.y) << s.width;
  }
}

}  // namespace
}  // namespace moto::test
