#include "platform/input/SmoothedAxis.h"

#include <algorithm>
#include <cmath>

namespace moto {

namespace {
float MoveTowards(float current, float goal, float maxStep) {
  if (std::fabs(goal - current) <= maxStep) return goal;
  return current + (goal > current ? maxStep : -maxStep);
}
}  // namespace

void SmoothedAxis::Step(float target, float dt, const KeyAxisSettings& settings) {
  raw_ = std::clamp(target, -1.0f, 1.0f);
  dt = std::max(dt, 0.0f);
  if (raw_ == 0.0f) {
    value_ = MoveTowards(value_, 0.0f, std::max(settings.gravity, 0.0f) * dt);
    return;
  }
  // Reversing from throttle to brake must not coast through the old direction.
  if (settings.snap && value_ * raw_ < 0.0f) value_ = 0.0f;
  value_ = MoveTowards(value_, raw_, std::max(settings.sensitivity, 0.0f) * dt);
}

}  // namespace moto
