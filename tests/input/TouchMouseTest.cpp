// Touches and the mouse in drawable pixels, the way the on-screen controls
// hit-test them: finger numbers, phases, quick taps, and no double presses
// from SDL's copies of one device as the other.
#include "InputFixture.h"

namespace moto::test {
namespace {

// Feeds finger and mouse events through the fixture and checks positions, phases and buttons as
// Input lists them. The screen size is set before each touch test, because SDL's finger positions
// are fractions that become pixels only through it. Touches live across frames, so the tests
// follow a finger from its first contact until it leaves the list.
class Touches : public InputFixture {
 protected:
  void SetUp() override {
    engine.screen().width = 1920;
    engine.screen().height = 1080;
  }
  // Gives null when no touch has that number. The callers use the result without checking, so the
  // finger must be in the list, and they look it up again after each frame.
  const Touch* Find(int fingerId) const {
    for (const Touch& t : input.touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
};

TEST_F(Touches, FingersInPixelsThroughTheirPhases) {
  // SDL's ids 501 and 502 become fingers 0 and 1 in order of arrival. With a 1920 by 1080 screen,
  // (0.25, 0.5) lands on pixel (480, 540).
  Frame({Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 502, 1.0f, 0.0f)});
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(Find(0)->position, Vec2(480.0f, 540.0f));
  EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
  EXPECT_EQ(Find(1)->position, Vec2(1920.0f, 0.0f));

  // Only the second finger sends an event; the first is still listed and turns from Began to
  // Stationary by itself.
  Frame({Finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f)});
  EXPECT_EQ(Find(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(Find(1)->position, Vec2(960.0f, 540.0f));

  // The lifting event carries its own position, 0.3 * 1920 = 576, and the touch stays listed for
  // this one frame so that its end can be seen.
  Frame({Finger(SDL_FINGERUP, 501, 0.3f, 0.5f)});
  EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Find(0)->position, Vec2(576.0f, 540.0f));

  Frame({Finger(SDL_FINGERDOWN, 777, 0.1f, 0.1f)});
  ASSERT_EQ(input.touches().size(), 2u) << "the ended touch is gone";
  EXPECT_EQ(Find(0)->phase, TouchPhase::Began) << "a new finger takes the lowest free number";
  EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);
}

TEST_F(Touches, ATapWithinOneFrameIsSeenBeganThenEnded) {
  Frame({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  // No event is sent: the release from the frame before was held back so that Began and Ended each
  // get a frame.
  Frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(Touches, LosingFocusCancelsTouches) {
  Frame({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
  // The cancelled touch is already gone, so the finger's late release must neither fail nor bring
  // it back.
  Frame({Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(InputFixture, MouseInDrawablePixelsAndNotCopiedFromTouches) {
  // Mouse events come in window units, so a scale of 2 turns (100, 50) into (200, 100).
  engine.screen().dpiScale = 2.0f;
  SDL_Event move = Blank(SDL_MOUSEMOTION);
  move.motion.x = 100;
  move.motion.y = 50;
  SDL_Event press = Blank(SDL_MOUSEBUTTONDOWN);
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 100;
  press.button.y = 50;
  SDL_Event fromTouch = press;
  // Marks the left press as SDL's mouse copy of a touch. It must be dropped, or one tap would
  // press twice.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  fromTouch.button.button = SDL_BUTTON_LEFT;
  // The reverse case: a finger event that SDL made from the mouse, which must not appear among the
  // touches.
  SDL_Event touchFromMouse = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  SDL_Event wheel = Blank(SDL_MOUSEWHEEL);
  wheel.wheel.preciseY = 1.5f;
  Frame({move, press, fromTouch, touchFromMouse, wheel});
  EXPECT_EQ(input.mousePosition(), Vec2(200.0f, 100.0f));
  // Input numbers the right button 1 and the left 0, unlike SDL's own button constants.
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.touches().empty());
  EXPECT_FLOAT_EQ(input.mouseScroll(), 1.5f);
  Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetMouseButton(1));
  // Scrolling is a per-frame amount and returns to 0, while the button above stays held until its
  // release.
  EXPECT_FLOAT_EQ(input.mouseScroll(), 0.0f);
}

}  // namespace
}  // namespace moto::test
