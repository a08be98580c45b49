// The real menu scene in a headless engine: the long-lived progress store and
// advertising component over a data folder of their own and the house ads,
// stand-in level scenes for the loaders to reach, and the automation script
// for the player's paths. Every scene that becomes active is noted.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/admobReklam.h"
#include "engine/EngineFixture.h"
#include "platform/ads/HouseAdService.h"
#include "platform/core/Assets.h"
#include "platform/ui/UiScriptRunner.h"
#include "progress/StoreFixture.h"
#include "scenes/Scenes.h"

namespace moto::test {

class MenuFixture : public ::testing::Test {
 protected:
  LogCapture logs;  // outlives the engine
  std::string dir;
  std::shared_ptr<RecordingCloud> cloud = std::make_shared<RecordingCloud>();
  std::unique_ptr<Engine> engine;
  playerPrefsDegerleri* store = nullptr;
  std::vector<std::string> loaded;

  void SetUp() override {
    SetAssetsDir(std::string(MOTO_SOURCE_DIR) + "/assets");
    for (const char* n : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(n);
    setenv("LANG", "en_GB.UTF-8", 1);
    char pattern[] = "/tmp/moto-menu-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    NewEngine();
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dir);
  }

  // A fresh run over the same data folder (preferences kept).
  void NewEngine() {
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = dir, .seed = 11, .headless = true});
    HouseAdService::Install(*engine);  // headless: no delays, ads close themselves
    RegisterGameScenes(engine->scenes());
    for (int n = 1; n <= 20; ++n)
      engine->scenes().Register("level" + std::to_string(n),
                                [](Engine& e) { e.CreateObject("quickRaceTrack"); });
    for (int n = 1; n <= 4; ++n)
      engine->scenes().Register("lvl_freeride" + std::to_string(n),
                                [](Engine& e) { e.CreateObject("rideTrack"); });
    loaded.clear();
    engine->scenes().AddActiveSceneChanged(
        [this](const std::string&, const std::string& next) { loaded.push_back(next); });
  }

  // The store and ads as the start scene leaves them, then the menu.
  void Boot() {
    {
      auto batch = engine->DeferAwake();
      store = &engine->CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
      store->SetCredentialStore(std::make_shared<MemoryCredentialStore>());
      store->SetCloud(cloud);
      engine->CreateObject("admobReklam")
          .AddComponent<admobReklam>()
          .Configure({"app-test", "unit-interstitial", "unit-rewarded", "device-1", false});
    }
    engine->scenes().LoadScene("menu1");
    Frames(3);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }

  // Runs the script to its end (or `maxFrames`); its failure, "" when it passed.
  std::string Script(const std::string& text, int maxFrames = 2000) {
    ParsedScript parsed = ParseUiScript(text);
    if (parsed.errorLine) return "script line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
    auto& runner =
        engine->AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, *engine, std::move(parsed), "menu");
    for (int i = 0; i < maxFrames && runner.status() == ScriptStatus::Running; ++i) engine->Frame(kFrame);
    if (runner.status() == ScriptStatus::Running) return "script still running";
    return runner.failure();
  }

  GameObject& Named(const std::string& path) const {
    GameObject* go = engine->Find(path);
    if (!go) go = engine->FindIncludingInactive(path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  template <class T>
  T& Get(const std::string& path) const {
    T* c = Named(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

}  // namespace moto::test
