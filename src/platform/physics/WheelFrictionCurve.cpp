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
  float value, slope;
  EvaluateWithSlope(slip, value, slope);
  return value;
}

float WheelFrictionCurve::Slope(float slip) const {
  float value, slope;
  EvaluateWithSlope(slip, value, slope);
  return slope;
}

float WheelFrictionCurve::Peak() const { return std::max({extremumValue, asymptoteValue, 0.0f}); }

}  // namespace moto
