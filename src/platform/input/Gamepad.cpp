/*
 * Stores the last reported state of each axis and button, settling sign and range on the way in,
 * and applies dead zones only on reading, so one stored state can be read under different tunings.
 * Vertical and Horizontal build on ActionValue, which takes the largest Value among an action's
 * inputs. RightStick skips the profile and reads its two axes directly.
 */
#include "platform/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace moto {

static_assert(Gamepad::kAxes == SDL_CONTROLLER_AXIS_MAX);
static_assert(Gamepad::kButtons >= SDL_CONTROLLER_BUTTON_MAX);

float Gamepad::ApplyDeadZone(float v, float deadZone) {
  v = std::clamp(v, -1.0f, 1.0f);
  // The cap below 1 keeps the divisor in the last step above zero.
  deadZone = std::clamp(deadZone, 0.0f, 0.99f);
  const float m = std::fabs(v);
  if (m <= deadZone) return 0.0f;
  // With a dead zone of 0.2, -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5.
  return std::copysign((m - deadZone) / (1.0f - deadZone), v);
}

void Gamepad::SetAxis(int sdlAxis, std::int16_t value) {
  if (sdlAxis < 0 || sdlAxis >= kAxes) return;
  // -32768 / 32767 falls just below -1, hence the floor.
  float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
  // SDL's stick y grows downward; the game's "up" is positive.
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY || sdlAxis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
  // Some mappings report a released trigger as -32768; a trigger only pulls.
  if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    v = std::max(v, 0.0f);
  axes_[sdlAxis] = v;
}

void Gamepad::SetButton(int sdlButton, bool down) {
  if (sdlButton >= 0 && sdlButton < kButtons) buttons_[sdlButton] = down;
}

bool Gamepad::Button(int sdlButton) const {
  return sdlButton >= 0 && sdlButton < kButtons && buttons_[sdlButton];
}

float Gamepad::Value(const PadInput& in, const PadTuning& t) const {
  if (in.kind == PadInput::Kind::Button) return Button(in.index) ? 1.0f : 0.0f;
  if (in.index < 0 || in.index >= kAxes) return 0.0f;
  const bool trigger =
      in.index == SDL_CONTROLLER_AXIS_TRIGGERLEFT || in.index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  const float v = ApplyDeadZone(axes_[in.index], trigger ? t.triggerDeadZone : t.stickDeadZone);
  // A push the other way turns negative here and reads as 0, so opposite directions of one axis
  // never count together.
  return std::max(in.kind == PadInput::Kind::AxisPositive ? v : -v, 0.0f);
}

float Gamepad::ActionValue(const PadProfile& p, Action a) const {
  float best = 0.0f;
  for (const PadInput& in : p.inputs[static_cast<int>(a)]) best = std::max(best, Value(in, p.tuning));
  return best;
}

float Gamepad::Vertical(const PadProfile& p) const {
  float throttle = ActionValue(p, Action::Throttle);
  // Half is measured after the dead zone: at 0.1, a trigger opens at about 0.55 of its travel.
  if (p.tuning.throttleOnOff) throttle = throttle >= 0.5f ? 1.0f : 0.0f;
  return throttle - ActionValue(p, Action::Brake);
}

float Gamepad::Horizontal(const PadProfile& p) const {
  const float steer = ActionValue(p, Action::SteerRight) - ActionValue(p, Action::SteerLeft);
  // At sensitivity 2 half deflection already steers fully; at 0.5 a full push reaches only 0.5.
  return std::clamp(steer * p.tuning.steerSensitivity, -1.0f, 1.0f);
}

Vec2 Gamepad::RightStick(const ControllerSettings& s) const {
  return {ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_RIGHTX], s.stickDeadZone),
          ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_RIGHTY], s.stickDeadZone)};
}

}  // namespace moto
