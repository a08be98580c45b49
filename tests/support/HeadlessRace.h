// The race scenes as the headless game runs them, in a fixture: an engine
// over a scratch data folder with audio, UI and the renderer's headless
// path, and level 1 ridden by the computer riders' driver on the player's
// bike (as --bot does).
#pragma once

#include <gtest/gtest.h>

#include "bike/MBike.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "tracking/RiderDriver.h"

namespace moto::test {

class HeadlessRace : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  HeadlessRace() : engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = true}) {
    RegisterGameScenes(engine.scenes());
    AudioSystem::Of(engine);
    UISystem::Install(engine);
    engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  }

  // Level 1 with the driver on the player's bike, for `frames` frames.
  void Ride(int frames) {
    ASSERT_TRUE(engine.scenes().LoadScene("lvl1"));
    bool driven = false;
    for (int f = 0; f < frames; ++f) {
      engine.Frame(kFrame);
      for (MBike* bike : engine.FindObjectsOfType<MBike>())
        if (!bike->ai && bike->started() && !driven) {
          bike->driver = &bike->gameObject().AddComponent<RiderDriver>();
          driven = true;
        }
    }
  }

  TempDir dir;
  Engine engine;
};

}  // namespace moto::test
