// The first ride's hints: each at its moment and once, closed by doing what
// it says, by a press or by its time; only in the race the first start made
// them due for, never in a later one.
#include <gtest/gtest.h>

#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "race/FirstRideHints.h"

namespace moto::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Hints : public ::testing::Test {
 protected:
  // The race's facts as the hints read them: a countdown, and the player's
  // bike held still (its own step is not run: only its flags matter here).
  void Build(int due) {
    if (due) engine.prefs().SetInt(prefkeys::kFirstRideHints, due);
    countdown = &engine.CreateObject("genelOyunScript").AddComponent<RaceStart>();
    GameObject& bikeObject = engine.CreateObject("bike");
    bike = &bikeObject.AddComponent<MBike>();
    bike->SetEnabled(false);
    panel = &engine.CreateObject("hintPanel");
    text = &panel->AddComponent<Text>();
    hints = &engine.CreateObject("firstRideHints").AddComponent<FirstRideHints>();
    hints->countdown = countdown;
    hints->bike = bike;
    hints->panel = panel;
    hints->text = text;
    hints->texts[FirstRideHints::kThrottle] = "throttle";
    hints->texts[FirstRideHints::kJump] = "jump";
    hints->texts[FirstRideHints::kRestart] = "restart";
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  std::string Shown() const { return panel->activeSelf() ? text->text : ""; }

  Engine engine;
  RaceStart* countdown = nullptr;
  MBike* bike = nullptr;
  GameObject* panel = nullptr;
  Text* text = nullptr;
  FirstRideHints* hints = nullptr;
};

TEST_F(Hints, EachAtItsMomentAndOnce) {
  Build(1);
  EXPECT_EQ(engine.prefs().GetInt(prefkeys::kFirstRideHints), 2) << "taken by this race";
  Frames(30);
  EXPECT_EQ(Shown(), "") << "nothing during the countdown";
  countdown->Basladi = true;
  Frames(1);
  EXPECT_EQ(Shown(), "throttle");
  bike->bikeSpeed = 16.0f;  // the bike rolls off the grid on its own
  Frames(10);
  EXPECT_EQ(Shown(), "throttle") << "only the throttle answers it";
  bike->Vertical = 1.0f;
  Frames(40);
  EXPECT_EQ(Shown(), "") << "half a second on the throttle";
  bike->Vertical = 0.0f;

  bike->isFrontWheelInAir = bike->isRearWheelInAir = true;
  Frames(5);
  EXPECT_EQ(Shown(), "") << "a bump is not a jump";
  Frames(15);
  EXPECT_EQ(Shown(), "jump");
  bike->isFrontWheelInAir = bike->isRearWheelInAir = false;

  bike->crashed = true;
  Frames(1);
  EXPECT_EQ(Shown(), "restart") << "a crash takes the screen from the jump";
  bike->crashed = false;
  Frames(1);
  EXPECT_EQ(Shown(), "") << "restarted";

  bike->crashed = true;
  bike->isFrontWheelInAir = bike->isRearWheelInAir = true;
  bike->Vertical = 1.0f;
  Frames(60);
  EXPECT_EQ(Shown(), "") << "never twice";
}

TEST_F(Hints, APressOrTheirTimeClosesThem) {
  Build(1);
  countdown->Basladi = true;
  Frames(1);
  ASSERT_EQ(Shown(), "throttle");
  hints->Call("Dismiss");
  EXPECT_EQ(Shown(), "");
  Frames(10);
  EXPECT_EQ(Shown(), "") << "a closed hint stays closed";
  bike->crashed = true;
  Frames(1);
  ASSERT_EQ(Shown(), "restart");
  Frames(static_cast<int>(hints->showSeconds / kFrame) + 2);
  EXPECT_EQ(Shown(), "") << "left alone it goes after its time, the bike still down";
}

// Absent (a run that never met the first start) or 2 (shown before, or a
// player from before the hints): no hint at all.
TEST_F(Hints, NeverInALaterRace) {
  for (int due : {0, 2}) {
    Build(due);
    countdown->Basladi = true;
    bike->crashed = true;
    Frames(30);
    EXPECT_EQ(Shown(), "") << due;
    EXPECT_FALSE(hints->active()) << due;
  }
}

}  // namespace
}  // namespace moto::test
