// Tiny scenes around the level loaders, with the long-lived progress store
// and advertising component over a data folder of their own and the house
// ads: "menu1" (the career and free-ride loaders, the free-ride loading
// pictures), race scenes "lvl3" and "lvl7" (the next-level loader) and the
// free-ride scene "lvl_freeride2". Every scene that becomes active is noted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/admobReklam.h"
#include "engine/EngineFixture.h"
#include "platform/ads/HouseAdService.h"
#include "progress/StoreFixture.h"
#include "race/freeRideLvlBaslama.h"
#include "race/levelBaslamaScriptv1.h"
#include "race/loadingfreerideResimYonetim.h"
#include "race/nextlevelbaslama.h"

namespace moto::test {

// Runs a check at the end of a frame's work, before a scene change replaces it.
class LateProbe : public Behaviour {
 public:
  std::function<void()> check;
  void LateUpdate() override {
    if (check) check();
  }
};

class LoaderFixture : public ::testing::Test {
 protected:
  LogCapture logs;  // outlives the engine
  std::string dir;
  std::shared_ptr<RecordingCloud> cloud = std::make_shared<RecordingCloud>();
  std::unique_ptr<Engine> engine;
  HouseAdService* house = nullptr;
  playerPrefsDegerleri* store = nullptr;
  admobReklam* ads = nullptr;
  std::vector<std::string> loaded;

  void SetUp() override {
    char pattern[] = "/tmp/moto-loaders-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    loaded.clear();
    logs.lines.clear();
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = dir, .seed = 7, .headless = true});
    house = &HouseAdService::Install(*engine);  // headless: no delays, ads close themselves
    SceneManager& scenes = engine->scenes();
    scenes.Register("menu1", BuildMenu);
    scenes.Register("leveller_son/menu1", BuildMenu);
    scenes.Register("lvl3", BuildRace);
    scenes.Register("lvl7", BuildRace);
    scenes.Register("lvl_freeride2", [](Engine& e) { e.CreateObject("freeRideTrack"); });
    scenes.Register("blocker", [](Engine& e) { e.CreateObject("blocker"); });
    scenes.AddActiveSceneChanged(
        [this](const std::string&, const std::string& next) { loaded.push_back(next); });
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dir);
  }

  // The store and (with ads) the advertising component,
  // kept across loads, then `first` loaded; their set-up runs on the first frame.
  static AdUnitSettings TestAdUnits(bool isTestAd = false) {
    return {"app-test", "unit-interstitial", "unit-rewarded", "device-1", isTestAd};
  }
  void Boot(const std::string& first, bool withAds = true, const AdUnitSettings& adUnits = TestAdUnits()) {
    {
      auto batch = engine->DeferAwake();
      store = &engine->CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
      store->SetCredentialStore(std::make_shared<MemoryCredentialStore>());
      store->SetCloud(cloud);
      if (withAds) {
        ads = &engine->CreateObject("admobReklam").AddComponent<admobReklam>();
        ads->Configure(adUnits);
      }
    }
    engine->scenes().LoadScene(first);
    Frames(3);  // set-up, and the first ad of each kind loaded
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  int Count(const std::string& line) const {
    return int(std::count(logs.lines.begin(), logs.lines.end(), line));
  }
  int InterstitialsShown() const { return Count("HandleInterstitialOpened event received"); }
  int VideosShown() const { return Count("HandleRewardBasedVideoOpened event received"); }

  // A career race request, as the career menu's start control makes it.
  void RequestRace(int level) {
    store->secilenLevel = level;
    store->raceControl = 1;
    engine->prefs().SetInt("secilenLevel", level);
    engine->prefs().SetInt("race", 1);
  }
  void RequestFreeRide(int level) {
    store->freerideSecilenLevel = level;
    store->freerideRaceControl = 1;
    engine->prefs().SetInt("freeridelvl", level);
    engine->prefs().SetInt("freerideRaceControl", 1);
  }
  // Holds every later load behind one whose activation waits: the loading
  // screen then stays up as long as the test likes.
  std::shared_ptr<AsyncOperation> HoldLoads() {
    auto op = engine->scenes().LoadSceneAsync("blocker");
    op->allowSceneActivation = false;
    return op;
  }

  GameObject& Named(const char* name) const {
    GameObject* go = engine->FindIncludingInactive(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  bool Shown(const char* name) const { return Named(name).activeInHierarchy(); }

 private:
  // A loading screen: inactive until its loader shows it, with a dots text.
  static GameObject& LoadingScreen(Engine& e, const char* name, const char* dotsName, Text*& dots) {
    GameObject& screen = e.CreateObject(name);
    dots = &e.CreateObject(dotsName, &screen.transform()).AddComponent<Text>();
    screen.SetActive(false);
    return screen;
  }

  static void BuildMenu(Engine& e) {
    GameObject& menuCanvas = e.CreateObject("menuCanvas");
    Text* careerDots = nullptr;
    GameObject& loading = LoadingScreen(e, "loading", "gerisay", careerDots);
    auto& career = e.CreateObject("levelBaslamaScriptv1").AddComponent<levelBaslamaScriptv1>();
    career.loading = &loading;
    career.gerisay = careerDots;

    Text* freeDots = nullptr;
    GameObject& freeScreen = LoadingScreen(e, "freeRidegeriSayCanvas", "freerideGeriSayTxt", freeDots);
    auto& pictures = freeScreen.AddComponent<loadingfreerideResimYonetim>();
    for (int i = 1; i <= 4; ++i)
      pictures.freeridelevelBaslamaResimleri.push_back(
          &e.CreateObject(Str("resim", i), &freeScreen.transform()));
    auto& freeRide = e.CreateObject("freeRideLvlBaslama").AddComponent<freeRideLvlBaslama>();
    freeRide.freeRidegeriSayCanvas = &freeScreen;
    freeRide.menuCanvas = &menuCanvas;
    freeRide.freerideGeriSayTxt = freeDots;
    e.CreateObject("probe").AddComponent<LateProbe>();
  }

  static void BuildRace(Engine& e) {
    Text* dots = nullptr;
    GameObject& screen = LoadingScreen(e, "nextLevelLoadingCanvas", "gerisay", dots);
    auto& next = e.CreateObject("nextlevelbaslama").AddComponent<nextlevelbaslama>();
    next.nextLevelLoadingCanvas = &screen;
    next.gerisay = dots;
    e.CreateObject("probe").AddComponent<LateProbe>();
  }
};

}  // namespace moto::test
