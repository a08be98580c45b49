// Pointers on the UI: which element a press lands on (overlaps, covers,
// hidden panels, labels), clicks by mouse and by finger, and the race's
// on-screen controls held by several fingers at once.
#include "UiFixture.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/Text.h"

namespace moto::test {
namespace {

class Pointers : public UiFixture {
 protected:
  // Two buttons overlapping in 200..300 x 100..200, the later on top.
  Pointers()
      : below(ButtonAt("below", {0, 100}, {300, 100}, &belowClicks)),
        above(ButtonAt("above", {200, 100}, {300, 100}, &aboveClicks)) {}
  int belowClicks = 0, aboveClicks = 0;
  Button& below;
  Button& above;
};

TEST_F(Pointers, HitTestFindsTheTopmostElement) {
  struct Probe {
    const char* what;
    Vec2 at;
    const char* want;  // nullptr: nothing
  } probes[] = {
      {"only the lower button", {100, 150}, "below"},
      {"the overlap goes to the later sibling", {250, 150}, "above"},
      {"only the upper button", {450, 150}, "above"},
      {"empty canvas", {900, 900}, nullptr},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const UiHit hit = ui.HitTest(Screen(p.at));
    const std::string got = hit.selectable ? hit.selectable->gameObject().name() : "nothing";
    EXPECT_EQ(got, p.want ? p.want : "nothing");
  }
}

TEST_F(Pointers, CoversHiddenPanelsAndLabels) {
  // A label over the lower button lets the press through to it.
  GameObject& label = Rect("label", {0, 100}, {150, 100}).gameObject();
  label.AddComponent<Text>().text = "Go";
  EXPECT_EQ(ui.HitTest(Screen({50, 150})).selectable, &below);
  // A cover takes the hit and presses nothing.
  Image& cover = ImageAt("cover", {0, 0}, {1920, 1080});
  cover.color = Color{0, 0, 0, 0};
  EXPECT_EQ(ui.HitTest(Screen({250, 150})).graphic, &cover);
  EXPECT_EQ(ui.HitTest(Screen({250, 150})).selectable, nullptr);
  Click({250, 150});
  EXPECT_EQ(aboveClicks, 0);
  // Hidden, it lets presses through again; a hidden button takes none.
  cover.gameObject().SetActive(false);
  above.gameObject().SetActive(false);
  EXPECT_EQ(ui.HitTest(Screen({250, 150})).selectable, &below);
  cover.raycastTarget = false;
}

TEST_F(Pointers, ClickNeedsPressAndReleaseOnTheSameButton) {
  Click({450, 150});
  EXPECT_EQ(aboveClicks, 1);
  // Pressed on one, released on the other: neither runs.
  Mouse({450, 150}, true);
  EXPECT_TRUE(above.isPressed());
  Mouse({100, 150}, false);
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_EQ(belowClicks, 0);
  EXPECT_FALSE(above.isPressed());
  // A press that began on empty canvas presses nothing when it slides on.
  Mouse({900, 900}, true);
  Mouse({100, 150}, true);
  EXPECT_FALSE(below.isPressed());
  Mouse({100, 150}, false);
  EXPECT_EQ(belowClicks, 0);
}

// A touchpad's tap or a quick click goes down and up between two frames.
TEST_F(Pointers, AClickWithinOneFrameStillClicks) {
  engine.input().SetMousePosition(Screen({450, 150}));
  device.mouse = {true, false};
  Frame();
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_FALSE(above.isPressed());
  Frame();
  EXPECT_EQ(aboveClicks, 1);
  // Off any button it presses nothing, and the next real press still works.
  engine.input().SetMousePosition(Screen({900, 900}));
  device.mouse = {true, false};
  Frame();
  Click({100, 150});
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(aboveClicks, 1);
}

TEST_F(Pointers, PressedLookAndDisabledButtons) {
  Graphic* g = above.graphic();
  Mouse({450, 150}, true);
  EXPECT_EQ(g->tint(), above.colors.pressedColor);
  Mouse({450, 150}, false);
  EXPECT_EQ(g->tint(), above.colors.normalColor);
  above.interactable = false;
  Click({450, 150});
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_EQ(g->tint(), above.colors.disabledColor);
}

TEST_F(Pointers, TwoFingersClickTwoButtonsTogether) {
  auto touches = [&](std::vector<Touch> t) {
    device.touches = std::move(t);
    Frame();
  };
  touches({{1, Screen({100, 150}), TouchPhase::Began}, {2, Screen({450, 150}), TouchPhase::Began}});
  EXPECT_TRUE(below.isPressed());
  EXPECT_TRUE(above.isPressed());
  touches({{1, Screen({100, 150}), TouchPhase::Ended}, {2, Screen({450, 150}), TouchPhase::Stationary}});
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(aboveClicks, 0);
  EXPECT_TRUE(above.isPressed());
  touches({});  // the second finger vanished without an end: released, no click
  EXPECT_EQ(aboveClicks, 0);
  EXPECT_FALSE(above.isPressed());
}

class OnScreen : public UiFixture {
 protected:
  OnScreenButton& Pad(const char* name, Vec2 at, const char* axis, float value, const char* button = "") {
    OnScreenButton& b = ImageAt(name, at, {130, 130}).gameObject().AddComponent<OnScreenButton>();
    b.axis = axis;
    b.axisValue = value;
    b.button = button;
    return b;
  }
  void Touches(std::vector<Touch> t) {
    device.touches = std::move(t);
    Frame();
  }
  float V() { return engine.input().GetAxis("Vertical"); }
  float H() { return engine.input().GetAxis("Horizontal"); }
};

TEST_F(OnScreen, ThrottleAndSteeringHeldByTwoFingers) {
  Pad("Up", {1720, 50}, "Vertical", 1);
  Pad("Down", {1560, 50}, "Vertical", -1);
  Pad("Left", {60, 50}, "Horizontal", -1);
  Pad("Right", {220, 50}, "Horizontal", 1);
  const Vec2 up = Screen({1780, 110}), left = Screen({120, 110});
  Touches({{7, up, TouchPhase::Began}, {9, left, TouchPhase::Began}});
  EXPECT_EQ(V(), 1.0f);
  EXPECT_EQ(H(), -1.0f);
  Touches({{7, up, TouchPhase::Stationary}, {9, left, TouchPhase::Ended}});
  EXPECT_EQ(V(), 1.0f);
  EXPECT_EQ(H(), 0.0f);
  // Throttle and brake together cancel out.
  Touches({{7, up, TouchPhase::Stationary}, {3, Screen({1620, 110}), TouchPhase::Began}});
  EXPECT_EQ(V(), 0.0f);
  Touches({});
  EXPECT_EQ(V(), 0.0f);
  // The mouse holds one control at a time.
  Mouse({280, 110}, true);
  EXPECT_EQ(H(), 1.0f);
  Mouse({280, 110}, false);
  EXPECT_EQ(H(), 0.0f);
}

TEST_F(OnScreen, RestartAndCameraButtonsAndAPanelClosingUnderTheFinger) {
  OnScreenButton& restart = Pad("restart", {1400, 50}, "", 0, "Fire1");
  Pad("camera", {1240, 50}, "", 0, "Jump");
  const Vec2 r = Screen({1460, 110}), c = Screen({1300, 110});
  Touches({{1, r, TouchPhase::Began}});
  EXPECT_TRUE(engine.input().GetButtonDown("Fire1"));
  Touches({{1, r, TouchPhase::Stationary}, {2, c, TouchPhase::Began}});
  EXPECT_TRUE(engine.input().GetButton("Fire1"));
  EXPECT_TRUE(engine.input().GetButtonDown("Jump"));
  restart.gameObject().SetActive(false);
  Touches({{1, r, TouchPhase::Stationary}, {2, c, TouchPhase::Stationary}});
  EXPECT_FALSE(engine.input().GetButton("Fire1"));
  EXPECT_TRUE(engine.input().GetButton("Jump"));
}

TEST_F(OnScreen, JoystickGivesBothAxesAndRecentres) {
  Image& base = ImageAt("Joys", {400, 100}, {200, 200});
  OnScreenJoystick& stick = base.gameObject().AddComponent<OnScreenJoystick>();
  RectTransform& knob = Rect("handle", {0, 0}, {60, 60}, &base.gameObject());
  stick.handle = &knob;
  // The centre is (500, 200), the radius 100 units.
  Touches({{4, Screen({550, 200}), TouchPhase::Began}});
  EXPECT_NEAR(H(), 0.5f, 1e-3f);
  EXPECT_NEAR(V(), 0.0f, 1e-3f);
  // Dragged beyond the rim it reads the unit direction.
  Touches({{4, Screen({500, 600}), TouchPhase::Moved}});
  EXPECT_NEAR(V(), 1.0f, 1e-3f);
  EXPECT_NEAR(knob.anchoredPosition.y, 100.0f, 1e-3f);
  Touches({{4, Screen({500, 600}), TouchPhase::Ended}});
  EXPECT_EQ(V(), 0.0f);
  EXPECT_EQ(knob.anchoredPosition, Vec2(0.0f));
}

}  // namespace
}  // namespace moto::test
