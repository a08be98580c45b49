#include "common/Interp.h"

#include <algorithm>
#include <cmath>

namespace moto {

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

// The step is the exact solution of a critically damped spring with
// omega = 2 / smoothTime, its exponential replaced by the Taylor-like
// 1 / (1 + x + 0.48x^2 + 0.235x^3), which stays stable for any dt.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - goal, -maxChange, maxChange);
  const float target = current - change;
  const float q = (velocity + omega * change) * dt;
  velocity = (velocity - omega * q) * e;
  float result = target + (change + q) * e;
  // The approach never passes the original goal.
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    velocity = 0.0f;
  }
  return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& goal, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - goal;
  const float maxChange = maxSpeed * smoothTime;
  const float lengthSq = glm::dot(change, change);
  if (lengthSq > maxChange * maxChange) change *= maxChange / std::sqrt(lengthSq);
  const Vec3 target = current - change;
  const Vec3 q = (velocity + omega * change) * dt;
  velocity = (velocity - omega * q) * e;
  Vec3 result = target + (change + q) * e;
  if (glm::dot(goal - current, result - goal) > 0.0f) {
    result = goal;
    velocity = Vec3(0.0f);
  }
  return result;
}

// Written out rather than left to the floating-point rounding mode, so the
// speed display reads the same whatever a library did to that mode.
double RoundHalfToEven(double v) {
  const double lower = std::floor(v);
  const double fraction = v - lower;
  if (fraction < 0.5) return lower;
  if (fraction > 0.5) return lower + 1.0;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}
float RoundHalfToEven(float v) { return static_cast<float>(RoundHalfToEven(static_cast<double>(v))); }

}  // namespace moto
