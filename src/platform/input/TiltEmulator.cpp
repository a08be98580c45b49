#include "platform/input/TiltEmulator.h"

#include <algorithm>
#include <cmath>

namespace moto {

namespace {
float MoveTowards(float current, float goal, float maxStep) {
  if (std::fabs(goal - current) <= maxStep) return goal;
  return current + (goal > current ? maxStep : -maxStep);
}
float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

void TiltEmulator::Step(const Vec2& keys, const Vec2& stick, float dt, const TiltEmulationSettings& s) {
  const float step = std::max(s.degreesPerSecond, 0.0f) * std::max(dt, 0.0f);
  const Vec2 limit{s.maxRollDegrees, s.maxPitchDegrees};
  for (int i = 0; i < 2; ++i) {
    keyAngles_[i] = MoveTowards(keyAngles_[i], std::clamp(keys[i], -1.0f, 1.0f) * limit[i], step);
    angles_[i] = LargerMagnitude(keyAngles_[i], std::clamp(stick[i], -1.0f, 1.0f) * limit[i]);
  }
}

Vec3 TiltEmulator::acceleration() const {
  // Gravity's direction in device axes for roll r about the device's y axis
  // and pitch p about its x axis: (sin r cos p, sin p, -cos r cos p), unit length.
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  const float r = angles_.x * kDegToRad;
  const float p = angles_.y * kDegToRad;
  return {std::sin(r) * std::cos(p), std::sin(p), -std::cos(r) * std::cos(p)};
}

}  // namespace moto
