// A tyre's friction curve: the friction coefficient against slip, rising
// from 0 to the extremum point and easing to the asymptote point, flat beyond.
// The tyre force is coefficient * stiffness * load.
#pragma once

#include <algorithm>
#include <cmath>

namespace moto {

// The least extremum slip, and the least gap from it to the asymptote slip.
inline constexpr float kMinCurveSlip = 1e-4f;

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;    // slip of the peak (forward: ratio; sideways: ~radians)
  float extremumValue = 1.0f;   // coefficient at the peak
  float asymptoteSlip = 0.8f;   // slip from which the coefficient stays flat
  float asymptoteValue = 0.5f;  // coefficient from there on
  float stiffness = 1.0f;       // multiplies the coefficient (grip of the surface, tuning)

  // Coefficient for a slip of either sign (the sign follows the slip);
  // stiffness not included.
  float Evaluate(float slip) const;
  // d Evaluate / d slip for |slip|, >= 0 where the curve rises.
  float Slope(float slip) const;
  // Evaluate and Slope at once, each to the bit as they give it (the wheel's
  // slip solve asks for both in every sub-step).
  void EvaluateWithSlope(float slip, float& value, float& slope) const;
  // The largest coefficient on the curve.
  float Peak() const;
};

inline void WheelFrictionCurve::EvaluateWithSlope(float slip, float& value, float& slope) const {
  const float s = std::fabs(slip);
  const float xe = std::max(extremumSlip, kMinCurveSlip);
  const float xa = std::max(asymptoteSlip, xe + kMinCurveSlip);
  float f;
  if (s < xe) {
    const float t = s / xe;
    f = extremumValue * (1.5f * t - 0.5f * t * t * t);
    slope = extremumValue * 1.5f * (1.0f - t * t) / xe;
  } else if (s < xa) {
    const float u = (s - xe) / (xa - xe);
    f = extremumValue + (asymptoteValue - extremumValue) * (3.0f * u * u - 2.0f * u * u * u);
    slope = (asymptoteValue - extremumValue) * 6.0f * u * (1.0f - u) / (xa - xe);
  } else {
    f = asymptoteValue;
    slope = 0.0f;
  }
  value = slip < 0.0f ? -f : f;
}

}  // namespace moto
