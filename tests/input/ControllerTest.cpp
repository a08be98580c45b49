// Game controllers: sticks and triggers read raw through their dead zones,
// buttons for restart, camera and pause, and an unplugged controller lets go
// of everything it held. The last case plugs in a real (virtual) controller
// through SDL itself.
#include "InputFixture.h"

namespace moto::test {
namespace {

// Sends made-up SDL controller events through the fixture, one batch per engine frame, and checks
// the axes, buttons and keys that Input reports afterwards. A controller's state carries over from
// frame to frame, so what a test expects depends on the events it sent earlier. The last test does
// without the fixture: it builds its own engine, moves SDL's real event queue into an EventFeeder
// and takes a virtual joystick through attaching, input and detaching.
constexpr int kPad = 7;

// Full deflection is 32767; 0.6 of it is past the 0.2 dead zone by 0.4 of 0.8.
constexpr Sint16 Travel(float fraction) { return static_cast<Sint16>(fraction * 32767.0f); }

// One frame's events and the two axis values expected once that frame has run.
struct PadFrame {
  const char* what;
  std::vector<SDL_Event> events;
  float vertical;
  float horizontal;
};

TEST_F(InputFixture, ControllerEventsToAxes) {
  // Rows build on each other, since each sends only what changes. "Stick up" still expects -1
  // horizontally because the earlier full left was never undone, and the left trigger row expects
  // 1.0 - 0.5 = 0.5 because the right trigger is still fully pulled.
  const std::vector<PadFrame> frames = {
      {"stick inside the dead zone", {PadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, Travel(0.15f))}, 0.0f, 0.0f},
      {"0.6 right: stretched to 0.5", {PadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, Travel(0.6f))}, 0.0f, 0.5f},
      {"full left, at once", {PadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, -32768)}, 0.0f, -1.0f},
      {"stick up (SDL's y down) throttles", {PadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, -32768)}, 1.0f, -1.0f},
      {"stick centred",
       {PadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 0), PadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 0)},
       0.0f,
       0.0f},
      {"right trigger full", {PadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)}, 1.0f, 0.0f},
      {"left trigger at 0.55: (0.55-0.1)/0.9 = 0.5 off",
       {PadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, Travel(0.55f))},
       0.5f,
       0.0f},
      {"right trigger let go: brake alone",
       {PadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)},
       -0.5f,
       0.0f},
      {"trigger resting at -32768 reads as released",
       {PadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768)},
       0.0f,
       0.0f},
      {"d-pad right", {PadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)}, 0.0f, 1.0f},
      {"d-pad right released", {PadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)}, 0.0f, 0.0f},
  };
  for (const PadFrame& f : frames) {
    Frame(f.events);
    // Travel cuts off the fraction, so 0.55 becomes 18021 and comes out of the trigger's dead zone
    // as 0.49997. That error of about 3e-5 is why the tolerance is 1e-4 and not the 1e-5 used for
    // keys.
    EXPECT_NEAR(input.GetAxis("Vertical"), f.vertical, 1e-4f) << f.what;
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), f.vertical, 1e-4f) << f.what << " (sticks are not eased)";
    EXPECT_NEAR(input.GetAxis("Horizontal"), f.horizontal, 1e-4f) << f.what;
  }
}

TEST_F(InputFixture, TwoControllersAndTheKeyboardTakeTheLargerDeflection) {
  Frame({PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, Travel(0.6f)), PadAxis(2, SDL_CONTROLLER_AXIS_LEFTX, -32768),
         Key(SDL_SCANCODE_RIGHT, true)});
  // No device-added event was sent: an axis event from a new instance id is enough for the
  // controller to count.
  EXPECT_EQ(system.controllerCount(), 2u);
  // The candidates are 0.5 from pad 1, -1 from pad 2 and 0.3 from the key's first frame. The one
  // furthest from zero wins with its sign; they are not added up.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -1.0f, 1e-4f);
  Frame({PadRemoved(2)});
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-4f) << "the keyboard's 0.6 beats pad 1's 0.5";
}

TEST_F(InputFixture, UnpluggingAControllerClearsWhatItHeld) {
  // B drives Fire1, Y drives Jump and Start drives Escape. The left arrow is held too, to show
  // that unplugging touches only the controller's share.
  Frame({PadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
         PadButton(kPad, SDL_CONTROLLER_BUTTON_B, true), PadButton(kPad, SDL_CONTROLLER_BUTTON_Y, true),
         PadButton(kPad, SDL_CONTROLLER_BUTTON_START, true), Key(SDL_SCANCODE_LEFT, true)});
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape)) << "Start pauses like Escape";

  Frame({PadRemoved(kPad)});
  EXPECT_EQ(system.controllerCount(), 0u);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_FALSE(input.GetButton("Fire1"));
  // Unplugging counts as a release, so the button gives its up edge in that frame instead of just
  // going quiet.
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  // Two frames of the held arrow at 0.3 each give -0.6, so the ramp was not restarted by the
  // removal.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.6f, 1e-5f) << "the keyboard keeps steering";
}

TEST_F(InputFixture, StartAndTheEscapeKeyHoldEscapeTogether) {
  Frame({Key(SDL_SCANCODE_ESCAPE, true), PadButton(kPad, SDL_CONTROLLER_BUTTON_START, true)});
  // Only one of Escape's two holders lets go here. The key must stay down without an up edge until
  // Start is released as well.
  Frame({Key(SDL_SCANCODE_ESCAPE, false)});
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
  Frame({PadButton(kPad, SDL_CONTROLLER_BUTTON_START, false)});
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

// SDL's own hot-plug path: a virtual controller attached, moved and detached.
TEST(InputDevices, VirtualControllerThroughSdl) {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  Engine engine;
  EventFeeder& feeder = engine.AddSystem<EventFeeder>(0, engine);
  InputSystem& system =
      engine.AddSystem<InputSystem>(InputSystem::kSystemOrder, engine, InputSettings{}, true);
  // Copies everything SDL has pending into the feeder, then runs a frame that dispatches it, so
  // device events and input changes reach the system in the same call.
  auto pumpedFrame = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) feeder.queue.push_back(e);
    engine.Frame(0.1f);
  };
  // Empties SDL's queue of earlier events before the virtual device is attached.
  pumpedFrame();
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  // The attach is only announced through SDL's event queue, so the controller is not counted until
  // a frame has been pumped.
  pumpedFrame();
  ASSERT_EQ(system.controllerCount(), 1u);

  // SDL finds a joystick by instance id only while it is open, so a non-null result also shows
  // that the input system opened it.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  // Virtual axis and button values are only stored here. SDL turns them into events when it next
  // updates its joysticks, which the polling in pumpedFrame brings about.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  pumpedFrame();
  EXPECT_NEAR(engine.input().GetAxis("Horizontal"), 1.0f, 1e-4f);
  EXPECT_NEAR(engine.input().GetAxis("Vertical"), 0.0f, 1e-4f) << "released triggers pull nothing";
  EXPECT_TRUE(engine.input().GetButtonDown("Fire1"));

  // Read while the joystick is still attached, because the stray event below needs the id after
  // the device is gone.
  const int instance = SDL_JoystickInstanceID(stick);
  // Detaching takes the device index returned by the attach call, not the instance id.
  SDL_JoystickDetachVirtual(device);
  pumpedFrame();
  EXPECT_EQ(system.controllerCount(), 0u);
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(engine.input().GetButton("Fire1"));

  // A stray event from the unplugged controller brings nothing back.
  feeder.queue.push_back(PadAxis(instance, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  // Runs the engine directly, so the stray event is the only one this frame adds by hand and SDL
  // is not polled.
  engine.Frame(0.1f);
  EXPECT_EQ(system.controllerCount(), 0u);
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace moto::test
