// A tyre's friction curve: the friction coefficient against slip, rising
// from 0 to the extremum point and easing to the asymptote point, flat beyond.
// The tyre force is coefficient * stiffness * load.
#pragma once

namespace moto {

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

}  // namespace moto
