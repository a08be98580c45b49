// A race scene loaded headless the way the game loads it, with handles on
// the player's bike, its path tracker, the countdown and the race screen;
// optionally an automation script holding inputs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiScriptRunner.h"
#include "race/denemeBslngc.h"
#include "race/oynamaEkranYonetim.h"
#include "scenes/RaceScene.h"
#include "support/TempDir.h"
#include "tracking/RiderDriver.h"

namespace moto::test {

inline constexpr float kFrame = 1.0f / 60.0f;  // one 0.02 s physics step at the race's time scale

class RaceRun {
 public:
  explicit RaceRun(const char* scene, const std::string& script = "") {
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = true});
    RegisterRaceScenes(engine->scenes());
    if (!script.empty()) {
      UISystem::Install(*engine);
      ParsedScript parsed = ParseUiScript(script);
      EXPECT_EQ(parsed.errorLine, 0) << parsed.error;
      runner = &engine->AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, *engine, std::move(parsed), "ride");
    }
    EXPECT_TRUE(engine->scenes().LoadScene(scene));
    engine->Frame(kFrame);
    for (MBike* b : engine->FindObjectsOfType<MBike>())
      if (!b->ai) bike = b;
    if (GameObject* g = engine->Find(objectnames::kGenelOyunScript)) {
      countdown = g->GetComponent<denemeBslngc>();
      screen = g->GetComponent<oynamaEkranYonetim>();
    }
  }
  bool Ready() const { return bike && bike->aiScript && countdown && screen; }
  void RunToStart() {
    for (int i = 0; i < 600 && !countdown->Basladi; ++i) engine->Frame(kFrame);
  }
  // The player's bike handed to the computer riders' driver, as --bot does;
  // returns every bike on the track, the player's among them.
  std::vector<MBike*> DriveThePack() {
    RiderDriver& driver = bike->gameObject().AddComponent<RiderDriver>();
    bike->driver = &driver;
    std::vector<MBike*> bikes;
    for (MBike* b : engine->FindObjectsOfType<MBike>())
      if (b->gameObject().activeInHierarchy()) bikes.push_back(b);
    return bikes;
  }
  AiMotorv3& tracker() const { return *bike->aiScript; }
  Vec3 Node(int i) const {
    const auto& path = tracker().path;
    const int n = static_cast<int>(path.size());
    return path[static_cast<std::size_t>(((i % n) + n) % n)]->position();
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  UiScriptRunner* runner = nullptr;
  MBike* bike = nullptr;
  denemeBslngc* countdown = nullptr;
  oynamaEkranYonetim* screen = nullptr;
};

}  // namespace moto::test
