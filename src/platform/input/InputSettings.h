// Tuning of the player's input devices: how keys ramp the virtual axes, how
// much of a controller stick is ignored, how the desktop stands in for tilt.
// Plain data with defaults; the input system reads it every frame.
#pragma once

#include <vector>

#include "platform/core/Input.h"

namespace moto {

// A key-driven axis moves toward its target instead of jumping, the way a
// thumb on a phone's button would.
struct KeyAxisSettings {
  float sensitivity = 3.0f;  // axis units per second toward a held key's -1 or +1
  float gravity = 3.0f;      // axis units per second back to 0 once the keys are released
  bool snap = true;          // pressing the opposite direction restarts from 0 at once
};

struct ControllerSettings {
  // Fractions of full travel read as 0; the rest is stretched back to 0 .. 1
  // so the first movement past the dead zone starts from zero.
  // These are the defaults; each controller type's own come from its
  // profile in the bindings (PadTuning) and stand in for them.
  float stickDeadZone = 0.2f;
  float triggerDeadZone = 0.1f;
};

// Desktop stand-in for the phone's accelerometer: keys and the controller's
// right stick tilt an imaginary device lying face up.
struct TiltEmulationSettings {
  bool enabled = true;              // only while no real accelerometer has reported
  float maxRollDegrees = 30.0f;     // full left/right tilt (x reads sin 30° = 0.5 g)
  float maxPitchDegrees = 30.0f;    // full forward/back tilt
  float degreesPerSecond = 120.0f;  // how fast held keys tilt it, and how fast it levels again
  bool shiftArrowsTilt = true;      // Shift+arrows tilt too, for keyboards without a keypad
};

// The desktop's tilt keys; the actions' keys are the player's bindings
// (platform/input/Bindings.h).
struct KeyBindings {
  std::vector<KeyCode> tiltLeft{KeyCode::Keypad4};
  std::vector<KeyCode> tiltRight{KeyCode::Keypad6};
  std::vector<KeyCode> tiltForward{KeyCode::Keypad8};
  std::vector<KeyCode> tiltBack{KeyCode::Keypad2};
};

struct InputSettings {
  KeyAxisSettings keyAxis;
  ControllerSettings controller;
  TiltEmulationSettings tilt;
  KeyBindings keys;
};

}  // namespace moto
