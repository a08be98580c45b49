// The race's menus and boards that need no bike: pausing and the ways out,
// the best-time and star boards, the result panel's layout.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progress/StoreFixture.h"
#include "race/Pause_freeride.h"
#include "race/denemePause.h"
#include "race/finishPanel.h"
#include "race/levelyildizyntm.h"
#include "race/lvl_sure.h"

namespace moto::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Presses a key the way the keyboard does: after the frame has begun, so the
// press reads as "down" in that frame's updates.
class KeyPresser : public EngineSystem {
 public:
  explicit KeyPresser(Engine& e) : engine_(e) {}
  void BeginFrame() override {
    if (pending_ == KeyCode::None) return;
    engine_.input().SetKey(pending_, down_);
    pending_ = KeyCode::None;
  }
  void Next(KeyCode key, bool down) { pending_ = key, down_ = down; }

 private:
  Engine& engine_;
  KeyCode pending_ = KeyCode::None;
  bool down_ = false;
};

class RaceMenus : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    engine = NewEngine();
    store = &AddStore(*engine);
    engine->scenes().Register("lvl4", [this](Engine& e) {
      ++lvl4Loads;
      e.CreateObject("lvl4");
    });
    engine->scenes().Register("lvl_freeride3", [](Engine& e) { e.CreateObject("freeRide"); });
    engine->scenes().Register("leveller_son/menu1", [](Engine& e) { e.CreateObject("menu"); });
  }
  void TearDown() override {
    engine.reset();
    StoreFixture::TearDown();
  }
  template <class Menu>
  Menu& AddPauseMenu() {
    GameObject& panel = engine->CreateObject("pausePnl");
    panel.SetActive(false);
    engine->CreateObject("FailPanel");
    Menu& menu = engine->CreateObject("pauseMenu").AddComponent<Menu>();
    menu.pausePnl = &panel;
    engine->Frame(kFrame);
    return menu;
  }
  std::unique_ptr<Engine> engine;
  playerPrefsDegerleri* store = nullptr;
  int lvl4Loads = 0;
};

TEST_F(RaceMenus, PauseStopsTheRaceAndResumingGoesOnAtNormalSpeed) {
  engine->time().timeScale = 1.2f;  // a race's speed
  denemePause& menu = AddPauseMenu<denemePause>();
  menu.Call("Pausebutton");
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f);
  EXPECT_TRUE(menu.pausePnl->activeSelf());
  menu.Call("ResumeGame");
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume(*engine), 1.0f);
  EXPECT_FALSE(menu.pausePnl->activeSelf());
}

// Escape (and a controller's Start, which the input system reports as
// Escape) pauses and resumes as the pause button does; holding it down does
// not toggle again, and a game paused by the button resumes by the key.
template <class Menu>
void PauseAndResumeByKey(Engine& engine, Menu& menu) {
  auto& keys = engine.AddSystem<KeyPresser>(100, engine);
  const auto press = [&](bool down) {
    keys.Next(KeyCode::Escape, down);
    engine.Frame(kFrame);
  };
  engine.time().timeScale = 1.2f;
  press(true);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(menu.pausePnl->activeSelf());
  EXPECT_EQ(AudioListener::volume(engine), 0.0f);
  engine.Frame(kFrame);  // still held: no second toggle
  EXPECT_TRUE(menu.pausePnl->activeSelf());
  press(false);
  press(true);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(menu.pausePnl->activeSelf());
  EXPECT_EQ(AudioListener::volume(engine), 1.0f);
  press(false);
  menu.Pausebutton();
  press(true);
  EXPECT_FALSE(menu.pausePnl->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(RaceMenus, EscapePausesAndResumesTheCareerRace) {
  PauseAndResumeByKey(*engine, AddPauseMenu<denemePause>());
}

TEST_F(RaceMenus, EscapePausesAndResumesTheFreeRide) {
  PauseAndResumeByKey(*engine, AddPauseMenu<Pause_freeride>());
}

// An interstitial holds the world still without the pause panel; the Escape
// that closes it must not open the pause menu behind it.
TEST_F(RaceMenus, EscapeClosingAnAdDoesNotPause) {
  denemePause& menu = AddPauseMenu<denemePause>();
  auto& keys = engine->AddSystem<KeyPresser>(100, *engine);
  engine->time().timeScale = 0.0f;  // what an interstitial's opening does
  keys.Next(KeyCode::Escape, true);
  engine->Frame(kFrame);
  EXPECT_FALSE(menu.pausePnl->activeSelf());
  EXPECT_EQ(engine->time().timeScale, 0.0f);
}

TEST_F(RaceMenus, WithSoundOffTheWayOutLeavesTheVolumeAtZero) {
  engine->prefs().SetInt("sound", 1);
  Pause_freeride& menu = AddPauseMenu<Pause_freeride>();
  AudioListener::SetVolume(*engine, 0.0f);  // the menu scene made it silent
  menu.Pausebutton();
  menu.ResumeGame();
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f);
}

TEST_F(RaceMenus, QuickRestartsReloadAtOnceLaterOnesGoThroughTheLoader) {
  denemePause& menu = AddPauseMenu<denemePause>();
  engine->prefs().SetInt("secilenLevel", 4);  // the career menu's choice, after the store's set-up
  menu.replayRestartCount = 2;
  menu.gameRestartSayac = 1;  // one quick restart already made
  menu.restartGame();
  EXPECT_EQ(lvl4Loads, 1);  // reloaded at once
  EXPECT_EQ(engine->prefs().GetInt("race"), 0);

  denemePause& again = AddPauseMenu<denemePause>();
  again.replayRestartCount = 2;
  again.gameRestartSayac = 2;  // both quick restarts used
  again.restartGame();
  EXPECT_EQ(lvl4Loads, 1);
  EXPECT_EQ(engine->prefs().GetInt("race"), 1);  // the level loader takes it, with its interstitial
  EXPECT_EQ(store->raceControl, 1);
  EXPECT_EQ(again.gameRestartSayac, 3);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
}

TEST_F(RaceMenus, WaysBackToTheMenus) {
  denemePause& career = AddPauseMenu<denemePause>();
  career.levelToSingleRaceMenu();
  engine->Frame(kFrame);
  EXPECT_EQ(engine->scenes().activeSceneName(), "menu1");
  EXPECT_TRUE(store->levelfinishToSingleRaceMenu);
  EXPECT_EQ(engine->time().timeScale, 1.0f);

  engine->prefs().SetInt("freeridelvl", 3);
  Pause_freeride& freeRide = AddPauseMenu<Pause_freeride>();
  freeRide.restartGame();
  engine->Frame(kFrame);
  EXPECT_EQ(engine->scenes().activeSceneName(), "lvl_freeride3");
}

TEST_F(RaceMenus, BestTimeBoardShowsDashesForLevelsWithoutATime) {
  engine->Frame(kFrame);
  store->levelBestTimes[0] = 75.5f;
  store->levelBestTimes[7] = 600.5f;
  lvl_sure& board = engine->CreateObject("lvl_sure").AddComponent<lvl_sure>();
  for (auto& text : board.lvlsure) text = &engine->CreateObject("time").AddComponent<Text>();
  engine->Frame(kFrame);
  EXPECT_EQ(board.lvlsure[0]->text, "01:15:50");
  EXPECT_EQ(board.lvlsure[1]->text, "--:--:--");
  EXPECT_EQ(board.lvlsure[7]->text, "10:00:50");
  store->levelBestTimes[1] = 50.0f;  // filled once: later changes wait for the next visit
  engine->Frame(kFrame);
  EXPECT_EQ(board.lvlsure[1]->text, "--:--:--");
}

TEST_F(RaceMenus, StarBoardShowsEachLevelsBestStars) {
  engine->Frame(kFrame);
  store->levelStars = {5, 0, 3, 1, 0, 0, 0, 2};
  levelyildizyntm& board = engine->CreateObject("stars").AddComponent<levelyildizyntm>();
  for (std::size_t k = 0; k < 40; ++k) {
    board.yildiz[k] = &engine->CreateObject("star");
    board.bosyildiz[k] = &engine->CreateObject("empty");
  }
  engine->Frame(kFrame);
  auto filled = [&](int level) {
    int n = 0;
    for (int j = 0; j < 5; ++j)
      n += board.yildiz[static_cast<std::size_t>(5 * (level - 1) + j)]->activeSelf();
    return n;
  };
  EXPECT_EQ(filled(1), 5);
  EXPECT_EQ(filled(2), 0);
  EXPECT_EQ(filled(3), 3);
  EXPECT_EQ(filled(8), 2);
  EXPECT_FALSE(board.bosyildiz[10]->activeSelf());  // level 3, star 1: won
  EXPECT_TRUE(board.bosyildiz[13]->activeSelf());   // level 3, star 4: not won
}

TEST_F(RaceMenus, ResultPanelPlacesItsFourElements) {
  GameObject& panel = engine->CreateObject("finishPanel");
  for (const char* name : {"replay_btn", "kazanilanCoin", "rewardedAdsTxt", "rewardedAdsBtn"})
    engine->CreateObject(name, &panel.transform()).AddComponent<RectTransform>();
  panel.AddComponent<finishPanel>();
  engine->Frame(kFrame);
  EXPECT_EQ(
      panel.transform().Find("replay_btn")->gameObject().GetComponent<RectTransform>()->anchoredPosition,
      Vec2(746, 95));
  EXPECT_EQ(
      panel.transform().Find("rewardedAdsBtn")->gameObject().GetComponent<RectTransform>()->anchoredPosition,
      Vec2(-743, -57));
}

}  // namespace
}  // namespace moto::test
