#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/KeyMap.h"
#include "platform/input/SensorAxes.h"

namespace moto {

namespace {
constexpr std::string_view kVertical = "Vertical";
constexpr std::string_view kHorizontal = "Horizontal";
// A pushed axis counts as a press (menu steps, rebinding) past half travel.
constexpr float kAxisPress = 0.5f;

float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

// --- set-up and teardown ---------------------------------------------------------

InputSystem::InputSystem(Engine& engine, InputSettings settings, bool openDevices)
    : engine_(engine), input_(engine.input()), settings_(std::move(settings)) {
  listenerId_ = engine_.AddPlatformEventListener([this](const SDL_Event& e) { HandleEvent(e); });
  if (openDevices) OpenDevices();
}

InputSystem::~InputSystem() {
  engine_.RemovePlatformEventListener(listenerId_);
  CloseDevices();
}

void InputSystem::OpenDevices() {
  // Controllers plugged in at start arrive as "added" events on the first pump.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    subsystems_ |= SDL_INIT_GAMECONTROLLER;
  else
    Log::Info(Str("input: no game controllers (", SDL_GetError(), ")"));
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  subsystems_ |= SDL_INIT_SENSOR;
  for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
  if (!sensor_)
    Log::Info("input: no accelerometer; keypad 4/6/8/2, Shift+arrows and the right stick tilt instead");
}

void InputSystem::CloseDevices() {
  for (Pad& p : pads_)
    if (p.handle) SDL_GameControllerClose(p.handle);
  pads_.clear();
  if (sensor_) SDL_SensorClose(sensor_);
  sensor_ = nullptr;
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  subsystems_ = 0;
}

// --- events ----------------------------------------------------------------------

void InputSystem::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(e);
      break;
    case SDL_TEXTINPUT:
      input_.AddText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      OnMouse(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OnControllerAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      OnControllerRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnControllerInput(e);
      break;
    case SDL_SENSORUPDATE:
      OnSensor(e);
      break;
    case SDL_DISPLAYEVENT:
      if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
        orientation_ = e.display.data1;
        orientationKnown_ = true;
      }
      break;
    case SDL_WINDOWEVENT:
      OnWindow(e);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      ReleaseEverything();
      break;
    default:
      break;
  }
}

void InputSystem::OnKey(const SDL_Event& e) {
  if (e.key.repeat) return;  // auto-repeat is not a new press
  const KeyCode key = KeyCodeFromScancode(e.key.keysym.scancode);
  if (key == KeyCode::None) return;
  SetKeyboardKey(key, e.type == SDL_KEYDOWN);
}

void InputSystem::SetKeyboardKey(KeyCode key, bool down) {
  keyboardHeld_[static_cast<int>(key)] = down;
  if (key == KeyCode::Escape)
    UpdateEscape();
  else
    input_.SetKey(key, down);
  UpdateKeyboardButtons();
}

// Escape is held by the keyboard or by any controller's Start (pause).
void InputSystem::UpdateEscape() {
  bool held = keyboardHeld_[static_cast<int>(KeyCode::Escape)];
  for (const Pad& p : pads_) held = held || p.state.Button(SDL_CONTROLLER_BUTTON_START);
  input_.SetKey(KeyCode::Escape, held);
}

// Set at the key event itself, so a press and release between two frames
// still reads as "down" for one frame; again each frame for keys a script holds.
void InputSystem::UpdateKeyboardButtons() {
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    if (const char* button = ActionButton(a))
      input_.SetButton(button, kKeyboardSource, Held(bindings_.Keys(a)));
  }
}

void InputSystem::OnMouse(const SDL_Event& e) {
  // Touches arrive as touches; SDL's mouse copies of them would press twice.
  const Uint32 which = e.type == SDL_MOUSEWHEEL
                           ? e.wheel.which
                           : (e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which);
  if (which == SDL_TOUCH_MOUSEID) return;
  const float scale = engine_.screen().dpiScale;
  if (e.type == SDL_MOUSEMOTION) {
    input_.SetMousePosition(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale);
  } else if (e.type == SDL_MOUSEWHEEL) {
    const float y = e.wheel.preciseY;
    input_.AddMouseScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
  } else {
    input_.SetMousePosition(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale);
    const int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                      : e.button.button == SDL_BUTTON_RIGHT  ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
    input_.SetMouseButton(index, e.type == SDL_MOUSEBUTTONDOWN);
  }
}

// SDL gives finger positions as fractions of the window; the game reads
// drawable pixels.
Vec2 InputSystem::TouchPixels(float x, float y) const {
  const Screen& s = engine_.screen();
  return {std::clamp(x, 0.0f, 1.0f) * static_cast<float>(s.width),
          std::clamp(y, 0.0f, 1.0f) * static_cast<float>(s.height)};
}

// The lowest number not used by a finger that is down or whose "ended" the
// game has yet to see.
int InputSystem::FreeFingerId() const {
  const Input::Through through(input_);  // a layer's hold hides fingers, not their numbers
  for (int id = 0;; ++id) {
    bool used =
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; });
    for (const Touch& t : input_.touches()) used = used || t.fingerId == id;
    if (!used) return id;
  }
}

void InputSystem::OnFinger(const SDL_Event& e) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  if (f.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already read as the mouse
  const Vec2 at = TouchPixels(f.x, f.y);
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& g) {
    return g.touchId == f.touchId && g.sdlFingerId == f.fingerId;
  });
  if (e.type == SDL_FINGERDOWN) {
    if (it == fingers_.end()) {
      fingers_.push_back(Finger{f.touchId, f.fingerId, FreeFingerId()});
      it = fingers_.end() - 1;
    }
    input_.BeginTouch(it->fingerId, at);
    return;
  }
  if (it == fingers_.end()) return;  // a finger that went down before we listened
  if (e.type == SDL_FINGERMOTION) {
    input_.MoveTouch(it->fingerId, at);
    return;
  }
  input_.EndTouch(it->fingerId, at);
  fingers_.erase(it);
}

void InputSystem::OnControllerAdded(int deviceIndex) {
  // Whoever started SDL's controllers, the ones plugged in are opened here.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.state.instanceId() == id; }))
    return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    Log::Info(Str("input: cannot open game controller ", deviceIndex, ": ", SDL_GetError()));
    return;
  }
  Pad& pad = PadFor(id);
  pad.handle = handle;
  const char* name = SDL_GameControllerName(handle);
  pad.name = name ? name : "?";
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(handle)), guid, sizeof guid);
  pad.guid = guid;
  if (guid[0]) pad.type = bindings_.TypeFor(pad.guid, name ? pad.name : std::string());
  // The one plugged in last is the one the controls page shows until another is used.
  activePadType_ = pad.type;
  activePadName_ = pad.name;
  Log::Info(Str("input: game controller \"", pad.name, "\" (", pad.type, ") connected"));
}

void InputSystem::OnControllerRemoved(int instanceId) {
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [instanceId](const Pad& p) { return p.state.instanceId() == instanceId; });
  if (it == pads_.end()) return;
  if (it->handle) SDL_GameControllerClose(it->handle);
  pads_.erase(it);
  PublishControllers();
}

InputSystem::Pad& InputSystem::PadFor(int instanceId) {
  for (Pad& p : pads_)
    if (p.state.instanceId() == instanceId) return p;
  pads_.push_back(Pad{Gamepad(instanceId), nullptr, std::string(Bindings::kDefaultPad), {}, {}});
  return pads_.back();
}

// While SDL's controllers run, only those opened here count: a late event
// from one just unplugged must not bring back a ghost holding its last stick
// value. Without them (events handed in by hand) a controller is known by
// its first event.
void InputSystem::OnControllerInput(const SDL_Event& e) {
  const int id = e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.which : e.cbutton.which;
  const bool known =
      std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.state.instanceId() == id; });
  if (!known && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  Pad& pad = PadFor(id);
  const Gamepad before = pad.state;
  if (e.type == SDL_CONTROLLERAXISMOTION)
    pad.state.SetAxis(e.caxis.axis, e.caxis.value);
  else
    pad.state.SetButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
  NotePadPress(pad, before, e);
  PublishControllers();
}

// A button going down, or an axis crossing half travel outward, is a press:
// it makes the controller the active one and is kept for rebinding.
void InputSystem::NotePadPress(const Pad& pad, const Gamepad& before, const SDL_Event& e) {
  std::optional<PadInput> pressed;
  if (e.type == SDL_CONTROLLERBUTTONDOWN) {
    pressed = PadInput{PadInput::Kind::Button, e.cbutton.button};
  } else if (e.type == SDL_CONTROLLERAXISMOTION) {
    const PadTuning raw{1.0f, 0.0f, 0.0f, false};
    for (const PadInput::Kind kind : {PadInput::Kind::AxisPositive, PadInput::Kind::AxisNegative}) {
      const PadInput in{kind, e.caxis.axis};
      if (pad.state.Value(in, raw) > kAxisPress && before.Value(in, raw) <= kAxisPress) pressed = in;
    }
  }
  if (!pressed) return;
  activePadType_ = pad.type;
  activePadName_ = pad.name;
  if (!padPress_) padPress_ = PadPress{pad.type, *pressed};
}

// Every controller together is one source: the axis with the larger
// deflection wins, a button is held while any controller holds it.
void InputSystem::PublishControllers() {
  UpdateEscape();
  if (pads_.empty()) {
    input_.ClearSource(kControllerSource);
    return;
  }
  float vertical = 0.0f, horizontal = 0.0f;
  bool held[kActionCount] = {};
  for (const Pad& p : pads_) {
    const PadProfile& profile = bindings_.Pad(p.type);
    vertical = LargerMagnitude(vertical, p.state.Vertical(profile));
    horizontal = LargerMagnitude(horizontal, p.state.Horizontal(profile));
    for (int i = 0; i < kActionCount; ++i)
      held[i] = held[i] || p.state.ActionValue(profile, static_cast<Action>(i)) > kAxisPress;
  }
  input_.SetAxis(kVertical, kControllerSource, vertical);
  input_.SetAxis(kHorizontal, kControllerSource, horizontal);
  for (int i = 0; i < kActionCount; ++i)
    if (const char* button = ActionButton(static_cast<Action>(i)))
      input_.SetButton(button, kControllerSource, held[i]);
}

void InputSystem::OnSensor(const SDL_Event& e) {
  if (!orientationKnown_ && SDL_WasInit(SDL_INIT_VIDEO)) {
    orientation_ = SDL_GetDisplayOrientation(0);
    orientationKnown_ = true;
  }
  sensorReported_ = true;
  const float* d = e.sensor.data;
  SetTilt(AccelerationFromSensor(Vec3(d[0], d[1], d[2]), orientation_));
}

// The game reads the tilt away from the player's calibrated centre.
void InputSystem::SetTilt(const Vec3& raw) {
  rawAcceleration_ = raw;
  const Vec2 c = bindings_.tiltCentre;
  input_.SetAcceleration(Vec3(raw.x - c.x, raw.y - c.y, raw.z));
}

void InputSystem::OnWindow(const SDL_Event& e) {
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
}

// Keys held while the window loses focus never report their release here:
// let go of everything, or the throttle would stay open after switching away.
void InputSystem::ReleaseEverything() {
  const Input::Through through(input_);
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (keyboardHeld_[k]) SetKeyboardKey(static_cast<KeyCode>(k), false);
  for (int b = 0; b < 3; ++b) input_.SetMouseButton(b, false);
  for (const Finger& f : fingers_) {
    for (const Touch& t : input_.touches())
      if (t.fingerId == f.fingerId) input_.EndTouch(f.fingerId, t.position, true);
  }
  fingers_.clear();
}

// --- the per-frame step ----------------------------------------------------------

bool InputSystem::Held(const std::vector<KeyCode>& keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return input_.GetKey(k); });
}

float InputSystem::KeyPair(const std::vector<KeyCode>& negative, const std::vector<KeyCode>& positive) const {
  return (Held(positive) ? 1.0f : 0.0f) - (Held(negative) ? 1.0f : 0.0f);
}

void InputSystem::BeginFrame() {
  // The keyboard's axes and buttons follow the keys as they are, under a
  // layer's hold too: a key held through it is no new press once it lets go.
  const Input::Through through(input_);
  // Real time, so menus over a paused race (time scale 0) still respond.
  const float dt = engine_.time().unscaledDeltaTime;
  StepKeyboardAxes(dt);
  UpdateKeyboardButtons();
  StepTilt(dt);
}

void InputSystem::StepKeyboardAxes(float dt) {
  const Bindings& b = bindings_;
  vertical_.Step(KeyPair(b.Keys(Action::Brake), b.Keys(Action::Throttle)), dt, settings_.keyAxis);
  horizontal_.Step(KeyPair(b.Keys(Action::SteerLeft), b.Keys(Action::SteerRight)), dt, settings_.keyAxis);
  input_.SetAxis(kVertical, kKeyboardSource, vertical_.value(), vertical_.raw());
  input_.SetAxis(kHorizontal, kKeyboardSource, horizontal_.value(), horizontal_.raw());
}

void InputSystem::StepTilt(float dt) {
  if (sensorReported_ || !settings_.tilt.enabled) return;
  const KeyBindings& k = settings_.keys;
  Vec2 keys{KeyPair(k.tiltLeft, k.tiltRight), KeyPair(k.tiltBack, k.tiltForward)};
  if (settings_.tilt.shiftArrowsTilt &&
      (input_.GetKey(KeyCode::LeftShift) || input_.GetKey(KeyCode::RightShift))) {
    keys.x = LargerMagnitude(keys.x, KeyPair({KeyCode::LeftArrow}, {KeyCode::RightArrow}));
    keys.y = LargerMagnitude(keys.y, KeyPair({KeyCode::DownArrow}, {KeyCode::UpArrow}));
  }
  Vec2 stick{0.0f};
  for (const Pad& p : pads_) {
    const Vec2 s = p.state.RightStick(settings_.controller);
    stick = {LargerMagnitude(stick.x, s.x), LargerMagnitude(stick.y, s.y)};
  }
  tilt_.Step(keys, stick, dt, settings_.tilt);
  // A level device leaves the reading alone, so a script may set its own.
  const bool level = tilt_.level();
  if (!(level && tiltWasLevel_)) SetTilt(tilt_.acceleration());
  tiltWasLevel_ = level;
}

// --- the player's bindings ------------------------------------------------------

void InputSystem::LoadBindings(const std::string& path) {
  bindingsPath_ = path;
  bindings_ = Bindings::Load(path);
  // Controllers opened before the file was read look for their profile again.
  for (Pad& pad : pads_)
    if (!pad.guid.empty()) pad.type = bindings_.TypeFor(pad.guid, pad.name == "?" ? std::string() : pad.name);
  PublishControllers();
}

bool InputSystem::SaveBindings() const { return bindingsPath_.empty() || bindings_.Save(bindingsPath_); }

std::optional<InputSystem::PadPress> InputSystem::TakePadPress() {
  std::optional<PadPress> p = std::move(padPress_);
  padPress_.reset();
  return p;
}

void InputSystem::CalibrateTilt() {
  bindings_.tiltCentre = {std::clamp(rawAcceleration_.x, -0.9f, 0.9f),
                          std::clamp(rawAcceleration_.y, -0.9f, 0.9f)};
  SetTilt(rawAcceleration_);
}

// --- automation ------------------------------------------------------------------

void InputSystem::HoldScriptAxis(std::string_view axis, float value) {
  input_.SetAxis(axis, kScriptSource, value);
}

void InputSystem::HoldScriptButton(std::string_view button, bool down) {
  input_.SetButton(button, kScriptSource, down);
}

void InputSystem::ReleaseScript() { input_.ClearSource(kScriptSource); }

}  // namespace moto
