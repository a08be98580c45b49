// Keys as the race reads them: eased virtual axes, one-frame press edges,
// the restart and camera buttons, and nothing stuck after losing focus.
#include "InputFixture.h"

namespace moto::test {
namespace {

// Plays key events into the engine one frame at a time and compares eased axes, raw axes and press
// edges with tables or single checks. A key stays down until a later frame releases it, so rows
// and successive Frame calls form one continuous story within a test. Axis tables go through
// KeyboardAxes::Run, while the edge table has its own loop.
struct AxisFrame {
  const char* what;
  std::vector<SDL_Event> events;
  float vertical;
  float verticalRaw;
  float horizontal;
};

class KeyboardAxes : public InputFixture {
 protected:
  // Does not reset anything between rows: each expected value starts from where the row before
  // left the axis.
  void Run(const std::vector<AxisFrame>& frames) {
    for (const AxisFrame& f : frames) {
      Frame(f.events);
      EXPECT_NEAR(input.GetAxis("Vertical"), f.vertical, 1e-5f) << f.what;
      // The raw value is the target the keys ask for, -1, 0 or 1, and changes at once; the eased
      // value moves toward it by 0.3 a frame.
      EXPECT_NEAR(input.GetAxisRaw("Vertical"), f.verticalRaw, 1e-5f) << f.what;
      EXPECT_NEAR(input.GetAxis("Horizontal"), f.horizontal, 1e-5f) << f.what;
    }
  }
};

TEST_F(KeyboardAxes, RampFallBackAndSnapOnReversal) {
  // On the reversal the value drops from 1 to 0 and still takes its 0.3 step in the same frame,
  // giving -0.3. With D and A both held the target is 0, so the 0.3 already reached falls back to
  // 0.
  Run({
      {"up arrow pressed: 3/s for 0.1 s", {Key(SDL_SCANCODE_UP, true)}, 0.3f, 1.0f, 0.0f},
      {"held", {}, 0.6f, 1.0f, 0.0f},
      {"held", {}, 0.9f, 1.0f, 0.0f},
      {"held: stops at full throttle", {}, 1.0f, 1.0f, 0.0f},
      {"reversed to brake: jumps to 0 first",
       {Key(SDL_SCANCODE_UP, false), Key(SDL_SCANCODE_DOWN, true)},
       -0.3f,
       -1.0f,
       0.0f},
      {"S joins the down arrow: same target", {Key(SDL_SCANCODE_S, true)}, -0.6f, -1.0f, 0.0f},
      {"both released: gravity pulls back",
       {Key(SDL_SCANCODE_DOWN, false), Key(SDL_SCANCODE_S, false)},
       -0.3f,
       0.0f,
       0.0f},
      {"and rests at 0", {}, 0.0f, 0.0f, 0.0f},
      {"D steers right", {Key(SDL_SCANCODE_D, true)}, 0.0f, 0.0f, 0.3f},
      {"A as well: opposite keys cancel, value falls back", {Key(SDL_SCANCODE_A, true)}, 0.0f, 0.0f, 0.0f},
      {"D released: left, from 0", {Key(SDL_SCANCODE_D, false)}, 0.0f, 0.0f, -0.3f},
      {"left arrow with A: still full left", {Key(SDL_SCANCODE_LEFT, true)}, 0.0f, 0.0f, -0.6f},
  });
}

TEST_F(KeyboardAxes, WithoutSnapAReversalPassesThroughZero) {
  // Read while the system runs, so it can be changed after construction. The reversal then goes
  // from 0.6 to 0.3, although the raw axis is already at -1.
  system.settings().keyAxis.snap = false;
  Run({
      {"W", {Key(SDL_SCANCODE_W, true)}, 0.3f, 1.0f, 0.0f},
      {"W", {}, 0.6f, 1.0f, 0.0f},
      {"reversed", {Key(SDL_SCANCODE_W, false), Key(SDL_SCANCODE_S, true)}, 0.3f, -1.0f, 0.0f},
  });
}

TEST_F(KeyboardAxes, KeepRespondingWhileTheGameIsPaused) {
  // The ramp must run on unscaled time. Multiplied by this scale, each step would be 0 and the
  // axis would never leave rest.
  engine.time().timeScale = 0.0f;
  Run({
      {"paused, right arrow", {Key(SDL_SCANCODE_RIGHT, true)}, 0.0f, 0.0f, 0.3f},
      {"paused, held", {}, 0.0f, 0.0f, 0.6f},
  });
}

TEST_F(KeyboardAxes, LargerContributionWinsAndScriptCanHoldAnAxis) {
  Frame({Key(SDL_SCANCODE_UP, true)});
  // Takes effect without another frame: the check below already reads -0.7 over the keyboard's
  // 0.3.
  system.HoldScriptAxis("Vertical", -0.7f);
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.7f, 1e-6f);
  Frame();  // keyboard now 0.6: the script's -0.7 is still larger
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.7f, 1e-6f);
  // The keyboard's own value kept rising underneath, so releasing the script shows 0.6 at once and
  // not a new ramp from 0.
  system.ReleaseScript();
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.6f, 1e-6f);
}

// Each row is one frame's events, then what that frame reads.
struct EdgeFrame {
  const char* what;
  std::vector<SDL_Event> events;
  // Expected results of GetKey, GetKeyDown and GetKeyUp, in that order.
  bool held, down, up;
};

TEST_F(InputFixture, KeyEdgesLastExactlyOneFrame) {
  // Both edges are tracked apart from the held state. In the tap row the key is already up when
  // the frame reads it, yet down and up are both true, so a quick press is not lost.
  const std::vector<EdgeFrame> frames = {
      {"\"2\" pressed", {Key(SDL_SCANCODE_2, true)}, true, true, false},
      {"held: no new press", {}, true, false, false},
      {"auto-repeat is not a press", {Key(SDL_SCANCODE_2, true, true)}, true, false, false},
      {"released", {Key(SDL_SCANCODE_2, false)}, false, false, true},
      {"nothing", {}, false, false, false},
      {"tapped between two frames",
       {Key(SDL_SCANCODE_2, true), Key(SDL_SCANCODE_2, false)},
       false,
       true,
       true},
      {"and gone the next", {}, false, false, false},
  };
  for (const EdgeFrame& f : frames) {
    Frame(f.events);
    EXPECT_EQ(input.GetKey(KeyCode::Alpha2), f.held) << f.what;
    EXPECT_EQ(input.GetKeyDown(KeyCode::Alpha2), f.down) << f.what;
    EXPECT_EQ(input.GetKeyUp(KeyCode::Alpha2), f.up) << f.what;
  }
}

TEST_F(InputFixture, RestartAndCameraButtonsFromKeys) {
  // R is pressed and released before the frame reads it, while C stays down, so one frame covers a
  // tap and a hold.
  Frame({Key(SDL_SCANCODE_R, true), Key(SDL_SCANCODE_R, false), Key(SDL_SCANCODE_C, true)});
  EXPECT_TRUE(input.GetButtonDown("Fire1")) << "a tap between frames still restarts";
  EXPECT_FALSE(input.GetButton("Fire1"));
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  Frame();
  EXPECT_FALSE(input.GetButtonDown("Fire1"));
  EXPECT_FALSE(input.GetButtonDown("Jump")) << "the camera changes once per press";
  EXPECT_TRUE(input.GetButton("Jump"));
}

TEST_F(InputFixture, LosingFocusReleasesHeldKeys) {
  Frame({Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_C, true), Key(SDL_SCANCODE_ESCAPE, true)});
  // No key-up events are sent, so the releases checked below can only come from the focus loss
  // itself.
  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(input.GetKey(KeyCode::UpArrow));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
  // Coming back, the key's own late release changes nothing.
  Frame({Key(SDL_SCANCODE_UP, false)});
  EXPECT_FALSE(input.GetKey(KeyCode::UpArrow));
}

TEST_F(InputFixture, TypedTextLastsOneFrame) {
  SDL_Event text = Blank(SDL_TEXTINPUT);
  // SDL's text field is a small fixed buffer. These two letters take four bytes in UTF-8 plus the
  // terminator, and must come back as the same bytes.
  std::strcpy(text.text.text, "ğü");
  Frame({text});
  EXPECT_EQ(input.inputString(), "ğü");
  Frame();
  EXPECT_EQ(input.inputString(), "");
}

}  // namespace
}  // namespace moto::test
