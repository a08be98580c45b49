// The level loaders: taking a request once, the loading screens and their
// dots, the scene each one loads, and the way back when a level is missing.
#include <gtest/gtest.h>

#include "race/LoaderFixture.h"

namespace moto::test {
namespace {

using Loaders = LoaderFixture;

TEST_F(Loaders, CareerLevelSevenLoadsLvl7AndTheRequestIsGoneFromTheFrameItWasTaken) {
  Boot("menu1", /*withAds=*/false);
  RequestRace(7);
  Frames(1);
  EXPECT_EQ(store->raceControl, 0);
  EXPECT_EQ(engine->prefs().GetInt("race"), 0);
  EXPECT_TRUE(Shown("loading"));
  EXPECT_EQ(Named("levelBaslamaScriptv1").GetComponent<levelBaslamaScriptv1>()->setIntSayac, 1);
  Frames(2);
  EXPECT_EQ(engine->scenes().activeSceneName(), "lvl7");
  EXPECT_EQ(loaded, (std::vector<std::string>{"menu1", "lvl7"}));
}

TEST_F(Loaders, NextLevelLoaderReloadsTheRaceScene) {
  Boot("lvl7", false);
  RequestRace(3);
  Frames(1);
  EXPECT_TRUE(Shown("nextLevelLoadingCanvas"));
  EXPECT_EQ(store->raceControl, 0);
  Frames(2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"lvl7", "lvl3"}));
}

TEST_F(Loaders, FreeRideTwoShowsPictureOneHidesTheMenuAndLoadsLvlFreeride2) {
  Boot("menu1", false);
  std::vector<bool> pictures;
  bool menuShown = true;
  Named("probe").GetComponent<LateProbe>()->check = [&] {
    if (!Shown("freeRidegeriSayCanvas")) return;
    pictures.clear();
    for (const char* p : {"resim1", "resim2", "resim3", "resim4"}) pictures.push_back(Named(p).activeSelf());
    menuShown = Shown("menuCanvas");
  };
  RequestFreeRide(2);
  Frames(3);
  EXPECT_EQ(pictures, (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(menuShown);
  EXPECT_EQ(store->freerideRaceControl, 0);
  EXPECT_EQ(engine->prefs().GetInt("freerideRaceControl"), 0);
  EXPECT_EQ(loaded, (std::vector<std::string>{"menu1", "lvl_freeride2"}));
}

// The dots run once through at the loader's pace and then stay on
// "Loading...", for as long as the level takes (here: held back).
TEST_F(Loaders, DotsRunOnceAtEachLoadersPace) {
  const struct {
    const char* scene;
    bool freeRide;
    const char* dots;
    int framesPerStep;  // 0.2 s or 0.3 s at 60 frames per second
  } cases[] = {
      {"menu1", false, "gerisay", 12},
      {"lvl7", false, "gerisay", 18},
      {"menu1", true, "freerideGeriSayTxt", 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(c.scene, c.freeRide ? " free ride" : ""));
    TearDown();
    SetUp();
    Boot(c.scene, false);
    auto hold = HoldLoads();
    c.freeRide ? RequestFreeRide(2) : RequestRace(7);
    Frames(1 + c.framesPerStep / 2);  // sampled half-way between steps
    Text& dots = *Named(c.dots).GetComponent<Text>();
    std::vector<std::string> seen{dots.text};
    for (int step = 0; step < 5; ++step) {
      Frames(c.framesPerStep);
      seen.push_back(dots.text);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"", "Loading", "Loading.", "Loading..", "Loading...", "Loading..."}));
  }
}

// A second press while the level loads is the same request: one load.
TEST_F(Loaders, ARequestRepeatedWhileLoadingIsTakenButNotLoadedTwice) {
  Boot("menu1", false);
  auto hold = HoldLoads();
  RequestRace(7);
  Frames(1);
  RequestRace(7);
  Frames(1);
  EXPECT_EQ(store->raceControl, 0);
  EXPECT_EQ(engine->prefs().GetInt("race"), 0);
  EXPECT_EQ(Named("levelBaslamaScriptv1").GetComponent<levelBaslamaScriptv1>()->setIntSayac, 1);
  hold->allowSceneActivation = true;
  Frames(6);
  EXPECT_EQ(loaded, (std::vector<std::string>{"menu1", "blocker"}));
}

// A level that is not part of the game: a message, the loading screen down,
// the loader idle again, and the player in the menu.
TEST_F(Loaders, AnUnknownLevelSceneLeavesThePlayerInTheMenu) {
  const struct {
    const char* scene;
    bool freeRide;
    const char* screen;
    const char* loader;
    std::vector<std::string> scenes;
  } cases[] = {
      {"menu1", false, "loading", "levelBaslamaScriptv1", {"menu1"}},
      {"lvl7", false, "nextLevelLoadingCanvas", "nextlevelbaslama", {"lvl7", "menu1"}},
      {"menu1", true, "freeRidegeriSayCanvas", "freeRideLvlBaslama", {"menu1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loader);
    TearDown();
    SetUp();
    Boot(c.scene, false);
    c.freeRide ? RequestFreeRide(9) : RequestRace(99);
    Frames(1);
    const std::string missing = c.freeRide ? "lvl_freeride9" : "lvl99";
    EXPECT_TRUE(logs.Has("error: the level scene \"" + missing + "\" cannot be loaded")) << missing;
    Frames(2);
    EXPECT_EQ(loaded, c.scenes);
    if (c.scenes.size() > 1) continue;  // the race scene and its loader are gone
    EXPECT_FALSE(Shown(c.screen));
    if (c.freeRide) {
      EXPECT_TRUE(Shown("menuCanvas"));
      EXPECT_EQ(Named(c.loader).GetComponent<freeRideLvlBaslama>()->setIntSayac, 0);
      RequestFreeRide(2);
    } else {
      EXPECT_EQ(Named(c.loader).GetComponent<levelBaslamaScriptv1>()->setIntSayac, 0);
      RequestRace(7);
    }
    Frames(3);  // the next request works as usual
    EXPECT_EQ(loaded.back(), c.freeRide ? "lvl_freeride2" : "lvl7");
  }
}

}  // namespace
}  // namespace moto::test
