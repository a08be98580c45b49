// One game controller as the race reads it: the latest stick, trigger and
// button values from its events, turned into throttle/brake, steering and
// the right stick that stands in for tilt.
#pragma once

#include <cstdint>

#include "common/MathTypes.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputSettings.h"

namespace moto {

class Gamepad {
 public:
  explicit Gamepad(int instanceId) : instanceId_(instanceId) {}
  int instanceId() const { return instanceId_; }

  // SDL's axis and button numbers; axis values as SDL reports them
  // (sticks -32768 .. 32767 with y down, triggers 0 .. 32767).
  void SetAxis(int sdlAxis, std::int16_t value);
  void SetButton(int sdlButton, bool down);
  bool Button(int sdlButton) const;

  // How far one input is pressed, 0 .. 1: a button 0 or 1, an axis in its
  // direction past the profile's dead zone.
  float Value(const PadInput& input, const PadTuning& tuning) const;
  // The strongest of the action's inputs, 0 .. 1.
  float ActionValue(const PadProfile& profile, Action action) const;
  // -1 .. 1, read raw (no smoothing: a stick is already analogue).
  // Throttle minus brake; a throttle read on/off is 0 or 1.
  float Vertical(const PadProfile& profile) const;
  // Steer right minus steer left, times the profile's sensitivity.
  float Horizontal(const PadProfile& profile) const;
  // Right stick, x right and y up, after the dead zone.
  Vec2 RightStick(const ControllerSettings& s) const;

  // A value in -1 .. 1 with |v| <= deadZone read as 0 and the rest stretched
  // back to the full range.
  static float ApplyDeadZone(float v, float deadZone);

  static constexpr int kAxes = 6;
  static constexpr int kButtons = 21;

 private:
  int instanceId_;
  float axes_[kAxes] = {};  // -1 .. 1, y up
  bool buttons_[kButtons] = {};
};

}  // namespace moto
