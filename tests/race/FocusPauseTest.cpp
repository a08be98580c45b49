// A race that loses the focus (another app in front, the phone's home
// button): it pauses behind its panel, silent, with the preferences
// written, and comes back paused, never straight into riding.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "progress/StoreFixture.h"
#include "race/Pause_freeride.h"
#include "race/denemePause.h"

namespace moto::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FocusPause : public StoreFixture {
 protected:
  template <class Menu>
  void Race() {
    engine = NewEngine();
    AddStore(*engine);
    panel = &engine->CreateObject("pausePnl");
    panel->SetActive(false);
    engine->CreateObject("FailPanel");
    engine->CreateObject("pauseMenu").AddComponent<Menu>().pausePnl = panel;
    engine->Frame(kFrame);
    engine->time().timeScale = 1.2f;  // a race's speed
  }
  std::unique_ptr<Engine> engine;
  GameObject* panel = nullptr;
};

TEST_F(FocusPause, LosingTheFocusPausesSavesAndComesBackPaused) {
  Race<denemePause>();
  engine->prefs().SetInt("cameraIndex", 2);  // a change the end of the frame has not written yet
  engine->screen().focused = false;
  engine->Frame(kFrame);
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f);
  EXPECT_FALSE(engine->prefs().dirty()) << "written at once";
  engine->screen().focused = true;
  for (int i = 0; i < 30; ++i) engine->Frame(kFrame);
  EXPECT_EQ(engine->time().timeScale, 0.0f) << "back to the pause panel, not riding";
  EXPECT_TRUE(panel->activeSelf());
}

// Paused already (or held still by an interstitial): losing the focus
// changes nothing, and the free ride's pause works the same.
TEST_F(FocusPause, AStillWorldIsLeftAlone) {
  Race<Pause_freeride>();
  engine->time().timeScale = 0.0f;
  engine->screen().focused = false;
  engine->Frame(kFrame);
  EXPECT_FALSE(panel->activeSelf()) << "no pause panel over an interstitial";
  engine->screen().focused = true;
  engine->Frame(kFrame);
  engine->time().timeScale = 1.0f;
  engine->screen().focused = false;
  engine->Frame(kFrame);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(engine->time().timeScale, 0.0f);
}

}  // namespace
}  // namespace moto::test
