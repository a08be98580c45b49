#include "platform/input/SensorAxes.h"

#include <SDL.h>

#include <cmath>

namespace moto {

Vec3 AccelerationFromSensor(const Vec3& reading, int orientation) {
  if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z))
    return {0.0f, 0.0f, -1.0f};
  const Vec3 d = -reading / SDL_STANDARD_GRAVITY;
  switch (orientation) {
    // Turned a quarter counter-clockwise: the device's right edge points up
    // the screen and its top points to the screen's left.
    case SDL_ORIENTATION_LANDSCAPE:
      return {-d.y, d.x, d.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return {d.y, -d.x, d.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return {-d.x, -d.y, d.z};
    default:
      return d;
  }
}

}  // namespace moto
