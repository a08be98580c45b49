#include "platform/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace moto {

static_assert(Gamepad::kAxes == SDL_CONTROLLER_AXIS_MAX);
static_assert(Gamepad::kButtons >= SDL_CONTROLLER_BUTTON_MAX);

namespace {
float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

float Gamepad::ApplyDeadZone(float v, float deadZone) {
  v = std::clamp(v, -1.0f, 1.0f);
  deadZone = std::clamp(deadZone, 0.0f, 0.99f);
  const float m = std::fabs(v);
  if (m <= deadZone) return 0.0f;
  return std::copysign((m - deadZone) / (1.0f - deadZone), v);
}

void Gamepad::SetAxis(int sdlAxis, std::int16_t value) {
  if (sdlAxis < 0 || sdlAxis >= kAxes) return;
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

float Gamepad::Dpad(int negativeButton, int positiveButton) const {
  return (Button(positiveButton) ? 1.0f : 0.0f) - (Button(negativeButton) ? 1.0f : 0.0f);
}

float Gamepad::Vertical(const ControllerSettings& s) const {
  const float throttle = ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], s.triggerDeadZone);
  const float brake = ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT], s.triggerDeadZone);
  float v = throttle - brake;
  v = LargerMagnitude(v, ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_LEFTY], s.stickDeadZone));
  return LargerMagnitude(v, Dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP));
}

float Gamepad::Horizontal(const ControllerSettings& s) const {
  const float stick = ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_LEFTX], s.stickDeadZone);
  return LargerMagnitude(stick, Dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
}

Vec2 Gamepad::RightStick(const ControllerSettings& s) const {
  return {ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_RIGHTX], s.stickDeadZone),
          ApplyDeadZone(axes_[SDL_CONTROLLER_AXIS_RIGHTY], s.stickDeadZone)};
}

}  // namespace moto
