// Piecewise-linear evaluation of the steering curve.
#include "bike/SpeedCurve.h"

namespace moto {

float SpeedCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // The first key at or after t closes the segment, so keys must be in increasing time: between
    // (10, 40) and (20, 30), t = 15 gives 35.
    if (t <= b.time) {
      const float span = b.time - a.time;
      return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

}  // namespace moto
