// Interpolation shared by the countdown, the cameras and the menus: clamped
// Lerp and the critically damped smooth-damp approach to a goal.
#pragma once

#include <limits>

#include "common/MathTypes.h"

namespace moto {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Clamp01(float t);
float Clamp(float v, float lo, float hi);

// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Without the clamp, for the few places that extrapolate on purpose.
float LerpUnclamped(float a, float b, float t);

// Moves current towards goal like a critically damped spring with the given
// smooth time (seconds, roughly the time to reach the goal). `velocity` is the
// caller's state between calls; maxSpeed limits the rate (units per second);
// dt is the frame's scaled time step. Never overshoots the goal.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec3 SmoothDamp(const Vec3& current, const Vec3& goal, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt);

// Round to nearest, ties to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfToEven(double v);
float RoundHalfToEven(float v);

}  // namespace moto
