// The player's devices, read into engine.input(): keyboard, mouse, touch
// screen, game controllers and the accelerometer (or, on a desktop, keys and
// a stick that stand in for tilting the phone). It also drives the virtual
// axes "Vertical" and "Horizontal" and the buttons "Fire1" and "Jump" from
// the keyboard (eased) and the controllers (raw).
//
// The window hands it every SDL event; its BeginFrame then eases the key
// axes, so it must run after the window pumps (order kSystemOrder). Without
// a window (tests, headless runs) events can be dispatched by hand.
//
// Sections: set-up and teardown; events (keyboard, mouse, touch, controllers,
// sensor, window); the per-frame step; automation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputSettings.h"
#include "platform/input/SmoothedAxis.h"
#include "platform/input/TiltEmulator.h"

struct _SDL_GameController;
struct _SDL_Sensor;

namespace moto {

class InputSystem : public EngineSystem {
 public:
  // After the window's BeginFrame, which pumps the events.
  static constexpr int kSystemOrder = 100;
  static constexpr std::string_view kKeyboardSource = "keyboard";
  static constexpr std::string_view kControllerSource = "controller";
  static constexpr std::string_view kScriptSource = "script";

  // openDevices: start SDL's controller and sensor subsystems (windowed
  // runs); without it only events handed in are read.
  InputSystem(Engine& engine, InputSettings settings = {}, bool openDevices = false);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  void BeginFrame() override;
  void HandleEvent(const SDL_Event& event);

  InputSettings& settings() { return settings_; }
  std::size_t controllerCount() const { return pads_.size(); }
  // True once a real accelerometer has reported; tilt emulation then stops.
  bool accelerometerActive() const { return sensorReported_; }
  const TiltEmulator& tiltEmulator() const { return tilt_; }

  // --- the player's bindings ---
  Bindings& bindings() { return bindings_; }
  const Bindings& bindings() const { return bindings_; }
  // Reads them from `path` (Bindings::Load) and saves them there from now on.
  void LoadBindings(const std::string& path);
  // To the loaded file; true without one (tests keep them in memory).
  bool SaveBindings() const;
  // The type (SDL's GUID) and name of the controller used last; the default
  // profile's type while none has been used.
  const std::string& activePadType() const { return activePadType_; }
  const std::string& activePadName() const { return activePadName_; }
  struct PadPress {
    std::string type;
    PadInput input;
  };
  // The first controller input pressed (a button down, an axis pushed past
  // half travel) since the last call: what the controls page binds.
  std::optional<PadPress> TakePadPress();
  // The tilt the phone reads now becomes its centre (riding straight).
  void CalibrateTilt();

  // --- automation: a script holds axes and buttons like a player would ---
  void HoldScriptAxis(std::string_view axis, float value);
  void HoldScriptButton(std::string_view button, bool down);
  void ReleaseScript();

 private:
  struct Pad {
    Gamepad state;
    _SDL_GameController* handle = nullptr;
    std::string type = std::string(Bindings::kDefaultPad);  // its profile's: Bindings::TypeFor
    std::string guid;                                       // SDL's, when opened here
    std::string name;
  };
  struct Finger {
    std::int64_t touchId;
    std::int64_t sdlFingerId;
    int fingerId;  // small number the game sees, reused once the finger lifts
  };

  void OpenDevices();
  void CloseDevices();

  void OnKey(const SDL_Event& e);
  void OnMouse(const SDL_Event& e);
  void OnFinger(const SDL_Event& e);
  void OnControllerAdded(int deviceIndex);
  void OnControllerRemoved(int instanceId);
  void OnControllerInput(const SDL_Event& e);
  void OnSensor(const SDL_Event& e);
  void OnWindow(const SDL_Event& e);
  void ReleaseEverything();

  void SetKeyboardKey(KeyCode key, bool down);
  void UpdateEscape();
  void UpdateKeyboardButtons();
  void PublishControllers();
  void NotePadPress(const Pad& pad, const Gamepad& before, const SDL_Event& e);
  void SetTilt(const Vec3& raw);
  Pad& PadFor(int instanceId);
  Vec2 TouchPixels(float x, float y) const;
  int FreeFingerId() const;

  bool Held(const std::vector<KeyCode>& keys) const;
  float KeyPair(const std::vector<KeyCode>& negative, const std::vector<KeyCode>& positive) const;
  void StepKeyboardAxes(float dt);
  void StepTilt(float dt);

  Engine& engine_;
  Input& input_;
  InputSettings settings_;
  Bindings bindings_;
  std::string bindingsPath_;
  std::string activePadType_ = std::string(Bindings::kDefaultPad);
  std::string activePadName_;
  std::optional<PadPress> padPress_;
  Vec3 rawAcceleration_{0.0f, 0.0f, -1.0f};  // g, before the tilt centre is taken off
  int listenerId_ = 0;
  bool keyboardHeld_[static_cast<int>(KeyCode::Count)] = {};
  SmoothedAxis vertical_;
  SmoothedAxis horizontal_;
  std::vector<Pad> pads_;  // in the order they were plugged in
  std::vector<Finger> fingers_;
  TiltEmulator tilt_;
  bool tiltWasLevel_ = true;
  bool sensorReported_ = false;
  int orientation_ = 0;  // SDL_DisplayOrientation; 0 = unknown (read as portrait)
  bool orientationKnown_ = false;
  _SDL_Sensor* sensor_ = nullptr;
  std::uint32_t subsystems_ = 0;  // SDL subsystems this system started
};

}  // namespace moto
