// The player's bindings: rebinding with the swap of a key another action
// used, per-controller-type profiles and their tuning, the bindings file
// (kept across restarts, a damaged one set aside for the defaults) and the
// input system reading keys, buttons and the tilt through them.
#include <filesystem>

#include "InputFixture.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

using Keys = std::vector<KeyCode>;

PadInput Btn(SDL_GameControllerButton b) { return {PadInput::Kind::Button, b}; }

struct KeyCase {
  const char* what;
  Action action;
  KeyCode key;
  std::optional<Action> conflict;  // what the page would ask about
  Keys actionAfter;
  Action other;  // an action to look at afterwards
  Keys otherAfter;
};

TEST(Bindings, RebindingAKeyAndTheSwap) {
  // clang-format off
  const KeyCase cases[] = {
      // a free key: the action has it alone; others untouched
      {"throttle on T", Action::Throttle, KeyCode::T, std::nullopt, {KeyCode::T}, Action::Brake, {KeyCode::DownArrow, KeyCode::S}},
      // brake's S: brake gets throttle's former first key (Up) in its place
      {"throttle on S", Action::Throttle, KeyCode::S, Action::Brake, {KeyCode::S}, Action::Brake, {KeyCode::UpArrow, KeyCode::DownArrow}},
      // the menus are another group: Up may throttle and move up at once
      {"restart on Up", Action::Restart, KeyCode::UpArrow, Action::Throttle, {KeyCode::UpArrow}, Action::MenuUp, {KeyCode::UpArrow}},
      {"menu up on W", Action::MenuUp, KeyCode::W, std::nullopt, {KeyCode::W}, Action::Throttle, {KeyCode::UpArrow, KeyCode::W}},
      // a key the action already has: no question, it keeps that one alone
      {"throttle on its own W", Action::Throttle, KeyCode::W, std::nullopt, {KeyCode::W}, Action::Brake, {KeyCode::DownArrow, KeyCode::S}},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    Bindings b;
    EXPECT_EQ(b.KeyConflict(c.action, c.key), c.conflict) << c.what;
    b.BindKey(c.action, c.key);
    EXPECT_EQ(b.Keys(c.action), c.actionAfter) << c.what;
    EXPECT_EQ(b.Keys(c.other), c.otherAfter) << c.what;
  }
}

TEST(Bindings, ControllerProfilesArePerTypeAndResetApart) {
  Bindings b;
  const std::string pad1 = "03000000de2800000112000001000000", pad2 = "030000005e040000130b000011050000";
  EXPECT_EQ(b.PadConflict(pad1, Action::Restart, Btn(SDL_CONTROLLER_BUTTON_Y)), Action::Camera);
  b.BindPad(pad1, Action::Restart, Btn(SDL_CONTROLLER_BUTTON_Y));
  b.Tuning(pad1).throttleOnOff = true;
  EXPECT_EQ(b.Pad(pad1).inputs[int(Action::Restart)], std::vector{Btn(SDL_CONTROLLER_BUTTON_Y)});
  EXPECT_EQ(b.Pad(pad1).inputs[int(Action::Camera)], std::vector{Btn(SDL_CONTROLLER_BUTTON_B)}) << "swapped";
  EXPECT_EQ(b.Pad(pad2).inputs[int(Action::Restart)], std::vector{Btn(SDL_CONTROLLER_BUTTON_B)})
      << "another type keeps the defaults";
  EXPECT_FALSE(b.Pad(pad2).tuning.throttleOnOff);
  b.BindKey(Action::Throttle, KeyCode::T);
  b.ResetPad(pad1);
  EXPECT_EQ(b.Pad(pad1).inputs[int(Action::Restart)], std::vector{Btn(SDL_CONTROLLER_BUTTON_B)});
  EXPECT_FALSE(b.Pad(pad1).tuning.throttleOnOff);
  EXPECT_EQ(b.Keys(Action::Throttle), Keys{KeyCode::T}) << "the keyboard resets on its own";
  b.ResetKeys();
  EXPECT_EQ(b.Keys(Action::Throttle), (Keys{KeyCode::UpArrow, KeyCode::W}));
}

// The same model under another GUID (another port, driver or system) finds
// the profile made on it by the mapping name it was saved with; its own
// GUID's profile wins once there is one.
TEST(Bindings, AControllerIsKnownByItsGuidOrItsMappingName) {
  TempDir dir;
  const std::string path = dir.File(Bindings::kFileName);
  const std::string home = "030000005e0400008e02000010010000", other = "050000005e0400008e02000000000000";
  {
    Bindings made;
    EXPECT_EQ(made.TypeFor(home, "Xbox 360 Controller"), home);
    made.BindPad(home, Action::Restart, Btn(SDL_CONTROLLER_BUTTON_Y));
    ASSERT_TRUE(made.Save(path));
  }
  Bindings b = Bindings::Load(path);
  // clang-format off
  const struct { const char* what; std::string guid, name, type; } cases[] = {
    {"its own GUID", home, "Xbox 360 Controller", home},
    {"the same model elsewhere", other, "Xbox 360 Controller", home},
    {"another model", other, "PS4 Controller", other},
    {"no mapping name", other, "", other},
    {"no GUID", "", "Xbox 360 Controller", std::string(Bindings::kDefaultPad)},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(b.TypeFor(c.guid, c.name), c.type) << c.what;
  EXPECT_EQ(b.Pad(b.TypeFor(other, "Xbox 360 Controller")).inputs[int(Action::Restart)],
            std::vector{Btn(SDL_CONTROLLER_BUTTON_Y)});
  // A binding made on another model starts its own profile, under its name.
  b.TypeFor(other, "PS4 Controller");
  b.BindPad(other, Action::Restart, Btn(SDL_CONTROLLER_BUTTON_X));
  EXPECT_EQ(b.Pad(other).mappingName, "PS4 Controller");
  EXPECT_EQ(b.TypeFor("060000004c050000cc09000000000000", "PS4 Controller"), other);
  EXPECT_EQ(b.Pad(home).inputs[int(Action::Restart)], std::vector{Btn(SDL_CONTROLLER_BUTTON_Y)});
}

TEST(Bindings, NamesReadBack) {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k)) << KeyName(KeyCode(k));
  for (const char* name : {"a", "start", "dpleft", "leftx+", "lefty-", "righttrigger", "lefttrigger"})
    EXPECT_EQ(PadInputName(*PadInputFromName(name)), name);
  for (const char* bad : {"", "leftx", "righttrigger-", "wheel", "a+"})
    EXPECT_FALSE(PadInputFromName(bad)) << bad;
}

TEST(Bindings, TheFileKeepsEverythingAcrossARestart) {
  TempDir dir;
  const std::string path = dir.File(Bindings::kFileName);
  Bindings b;
  b.BindKey(Action::Throttle, KeyCode::T);
  b.BindKey(Action::MenuConfirm, KeyCode::E);
  b.BindPad("guid-1", Action::Brake, {PadInput::Kind::AxisNegative, SDL_CONTROLLER_AXIS_RIGHTY});
  b.Tuning("guid-1") = PadTuning{1.5f, 0.3f, 0.05f, true};
  b.tiltCentre = {0.25f, -0.5f};
  ASSERT_TRUE(b.Save(path));
  const Bindings read = Bindings::Load(path);
  EXPECT_EQ(read.ToJson(), b.ToJson());
  EXPECT_EQ(read.Keys(Action::Throttle), Keys{KeyCode::T});
  EXPECT_FLOAT_EQ(read.Pad("guid-1").tuning.steerSensitivity, 1.5f);
  EXPECT_TRUE(read.Pad("guid-1").tuning.throttleOnOff);
  EXPECT_FLOAT_EQ(read.tiltCentre.y, -0.5f);
}

TEST(Bindings, OddValuesInTheFileFallBackOrAreClamped) {
  std::string error;
  const auto b = Bindings::FromJson(R"({"version": 1,
      "keyboard": {"throttle": ["Nonsense"], "brake": ["B", 7], "bogus": ["Q"]},
      "controllers": {"g": {"restart": ["x"], "tuning": {"steerSensitivity": 50, "stickDeadZone": "wide"}}},
      "tilt": {"centre": [3, null]}})",
                                    &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->Keys(Action::Throttle), (Keys{KeyCode::UpArrow, KeyCode::W})) << "no known key: the defaults";
  EXPECT_EQ(b->Keys(Action::Brake), Keys{KeyCode::B}) << "the known names of a list count";
  EXPECT_EQ(b->Pad("g").inputs[int(Action::Restart)], std::vector{Btn(SDL_CONTROLLER_BUTTON_X)});
  EXPECT_FLOAT_EQ(b->Pad("g").tuning.steerSensitivity, 2.0f);
  EXPECT_FLOAT_EQ(b->Pad("g").tuning.stickDeadZone, 0.2f);
  EXPECT_EQ(b->tiltCentre, Vec2(0.0f));
}

// A damaged file: the defaults, the file set aside (not lost), one log line.
TEST(Bindings, ADamagedFileGivesTheDefaultsAndOneLine) {
  for (const char* damaged : {"{\"version\": 1, \"keyboard\": {", "[1, 2]", "", "\xff\xfe"}) {
    TempDir dir;
    const std::string path = dir.File(Bindings::kFileName);
    ASSERT_TRUE(WriteFileAtomic(path, damaged));
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    const Bindings b = Bindings::Load(path);
    Log::RemoveListener(id);
    EXPECT_EQ(b.ToJson(), Bindings{}.ToJson()) << damaged;
    ASSERT_EQ(lines.size(), 1u) << damaged;
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
    EXPECT_EQ(ReadFile(path + ".damaged"), std::string(damaged));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  TempDir none;
  EXPECT_EQ(Bindings::Load(none.File("missing.json")).ToJson(), Bindings{}.ToJson()) << "a first start";
}

// --- the input system reading through the bindings ------------------------------

TEST_F(InputFixture, AReboundKeyRidesAndTheOldOneNoLonger) {
  system.bindings().BindKey(Action::Throttle, KeyCode::T);
  system.bindings().BindKey(Action::Restart, KeyCode::Space);
  Frame({Key(SDL_SCANCODE_UP, true)});
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f) << "Up throttles no more";
  Frame({Key(SDL_SCANCODE_UP, false), Key(SDL_SCANCODE_T, true), Key(SDL_SCANCODE_SPACE, true)});
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  Frame({Key(SDL_SCANCODE_R, true)});
  EXPECT_FALSE(input.GetButtonDown("Fire1")) << "R restarts no more";
}

// A key a script holds (set straight into Input) counts like a real one.
TEST_F(InputFixture, MenuActionsFollowTheirKeysWhoeverHoldsThem) {
  system.bindings().BindKey(Action::MenuConfirm, KeyCode::E);
  Frame();
  input.SetKey(KeyCode::E, true);
  Frame();
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  input.SetKey(KeyCode::E, false);
  input.SetKey(KeyCode::Return, true);
  Frame();
  EXPECT_FALSE(input.GetButton("Submit")) << "Return confirms no more";
}

struct PadTuningCase {
  const char* what;
  PadTuning tuning;
  std::vector<SDL_Event> events;
  float vertical, horizontal;
};

TEST_F(InputFixture, ControllerTuningShapesTheAxes) {
  const Sint16 half = 16384, third = 10923;
  // clang-format off
  const PadTuningCase cases[] = {
      // default: 0.5 of the trigger past a 0.1 dead zone is (0.5 - 0.1) / 0.9
      {"trigger travel", PadTuning{}, {PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, half)}, 0.4f / 0.9f, 0.0f},
      {"on/off, half pulled: open", PadTuning{1.0f, 0.2f, 0.1f, true}, {PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000)}, 1.0f, 0.0f},
      {"on/off, a third: closed", PadTuning{1.0f, 0.2f, 0.1f, true}, {PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, third)}, 0.0f, 0.0f},
      // half the stick past a 0.2 dead zone is 0.375; twice as sensitive 0.75
      {"sensitivity 2", PadTuning{2.0f, 0.2f, 0.1f, false}, {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, half)}, 0.0f, 0.75f},
      {"sensitivity 2 saturates", PadTuning{2.0f, 0.2f, 0.1f, false}, {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, -32768)}, 0.0f, -1.0f},
      {"dead zone 0.5 swallows half", PadTuning{1.0f, 0.5f, 0.1f, false}, {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, half)}, 0.0f, 0.0f},
  };
  // clang-format on
  for (const PadTuningCase& c : cases) {
    system.bindings().Tuning(std::string(Bindings::kDefaultPad)) = c.tuning;
    Frame(c.events);
    EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-3f) << c.what;
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-3f) << c.what;
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0)});
  }
}

TEST_F(InputFixture, ARemappedButtonAndTheNextPressForRebinding) {
  system.bindings().BindPad(std::string(Bindings::kDefaultPad), Action::Throttle,
                            Btn(SDL_CONTROLLER_BUTTON_A));
  Frame({PadButton(3, SDL_CONTROLLER_BUTTON_A, true)});
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
  auto press = system.TakePadPress();
  ASSERT_TRUE(press);
  EXPECT_EQ(press->input, Btn(SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(system.TakePadPress()) << "taken once";
  // An axis is a press once it crosses half travel outward, not while it stays there.
  Frame({PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, -10000)});
  EXPECT_FALSE(system.TakePadPress());
  Frame({PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, -30000), PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, -31000)});
  press = system.TakePadPress();
  ASSERT_TRUE(press);
  EXPECT_EQ(press->input, (PadInput{PadInput::Kind::AxisPositive, SDL_CONTROLLER_AXIS_RIGHTY}))
      << "SDL's y grows down: pushed up reads +";
  EXPECT_FALSE(system.TakePadPress());
}

TEST_F(InputFixture, TheCalibratedTiltCentreReadsAsLevel) {
  system.settings().tilt.degreesPerSecond = 1000.0f;  // the keys tilt it fully within a frame
  Frame({Key(SDL_SCANCODE_KP_6, true)});
  const float rolled = input.acceleration().x;
  ASSERT_NEAR(rolled, 0.5f, 1e-3f) << "30 degrees right";
  system.CalibrateTilt();
  EXPECT_NEAR(input.acceleration().x, 0.0f, 1e-4f) << "held like this, the bike rides straight";
  EXPECT_NEAR(system.bindings().tiltCentre.x, rolled, 1e-4f);
  Frame({Key(SDL_SCANCODE_KP_6, false)});
  EXPECT_NEAR(input.acceleration().x, -rolled, 1e-3f) << "flat is now a tilt to the left";
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// SDL's own controller: its type (GUID) picks its profile, and a binding
// made for it is there again when it is plugged back in.
TEST(InputDevices, AControllerTypeKeepsItsBindingsAcrossAReconnect) {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  Engine engine;
  EventFeeder& feeder = engine.AddSystem<EventFeeder>(0, engine);
  InputSystem& system =
      engine.AddSystem<InputSystem>(InputSystem::kSystemOrder, engine, InputSettings{}, true);
  auto pumpedFrame = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) feeder.queue.push_back(e);
    engine.Frame(0.1f);
  };
  auto plug = [&] {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    pumpedFrame();
    return device;
  };
  auto press = [&](int device, SDL_GameControllerButton b, bool down) {
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
    pumpedFrame();
  };
  pumpedFrame();
  int device = plug();
  ASSERT_GE(device, 0) << SDL_GetError();
  press(device, SDL_CONTROLLER_BUTTON_X, true);
  const std::string type = system.activePadType();
  EXPECT_NE(type, Bindings::kDefaultPad) << "known by its GUID";
  EXPECT_FALSE(engine.input().GetButton("Fire1"));
  system.bindings().BindPad(type, Action::Restart, Btn(SDL_CONTROLLER_BUTTON_X));
  press(device, SDL_CONTROLLER_BUTTON_X, false);
  SDL_JoystickDetachVirtual(device);
  pumpedFrame();

  device = plug();
  ASSERT_GE(device, 0) << SDL_GetError();
  press(device, SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_TRUE(engine.input().GetButtonDown("Fire1")) << "X restarts on this type again";
  press(device, SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_FALSE(engine.input().GetButtonDown("Fire1")) << "restart is X alone now";
  SDL_JoystickDetachVirtual(device);
  pumpedFrame();
}

}  // namespace
}  // namespace moto::test
