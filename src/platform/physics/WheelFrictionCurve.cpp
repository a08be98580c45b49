// The curve's two cubic pieces. Rising piece, t = s / extremumSlip:
//   f = ye (1.5 t - 0.5 t^3): f(0) = 0, f(1) = ye, f'(1) = 0, f''(0) = 0,
//   so it starts straight with slope 1.5 ye / xe.
// Easing piece, u = (s - xe) / (xa - xe): f = ye + (ya - ye)(3u^2 - 2u^3),
//   flat at both ends.
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace moto {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  const float xe = std::max(extremumSlip, kMinCurveSlip);
  const float xa = std::max(asymptoteSlip, xe + kMinCurveSlip);
  float f;
  if (s < xe) {
    const float t = s / xe;
    f = extremumValue * (1.5f * t - 0.5f * t * t * t);
  } else if (s < xa) {
    const float u = (s - xe) / (xa - xe);
    f = extremumValue + (asymptoteValue - extremumValue) * (3.0f * u * u - 2.0f * u * u * u);
  } else {
    f = asymptoteValue;
  }
  return slip < 0.0f ? -f : f;
}

float WheelFrictionCurve::Slope(float slip) const {
  const float s = std::fabs(slip);
  const float xe = std::max(extremumSlip, kMinCurveSlip);
  const float xa = std::max(asymptoteSlip, xe + kMinCurveSlip);
  if (s < xe) {
    const float t = s / xe;
    return extremumValue * 1.5f * (1.0f - t * t) / xe;
  }
  if (s < xa) {
    const float u = (s - xe) / (xa - xe);
    return (asymptoteValue - extremumValue) * 6.0f * u * (1.0f - u) / (xa - xe);
  }
  return 0.0f;
}

float WheelFrictionCurve::Peak() const { return std::max({extremumValue, asymptoteValue, 0.0f}); }

}  // namespace moto
