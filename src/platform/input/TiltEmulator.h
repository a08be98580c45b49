// The desktop's stand-in for tilting the phone: an imaginary device lying
// face up that held keys (or a stick) roll and pitch, reported as the
// accelerometer would, so tilt steering can be ridden without a phone.
#pragma once

#include "common/MathTypes.h"
#include "platform/input/InputSettings.h"

namespace moto {

class TiltEmulator {
 public:
  // keys: -1, 0 or +1 per direction (x roll right, y pitch forward), eased
  // at settings.degreesPerSecond; stick: -1 .. 1, taken directly. The larger
  // of the two tilts wins on each axis. dt in real seconds.
  void Step(const Vec2& keys, const Vec2& stick, float dt, const TiltEmulationSettings& settings);
  // In g, the engine's convention: flat reads (0, 0, -1); rolled right by
  // angle a reads x = sin a (the right edge down, gravity toward +x).
  Vec3 acceleration() const;
  // Degrees: x roll (right positive), y pitch (top edge down positive).
  Vec2 angles() const { return angles_; }
  bool level() const { return angles_.x == 0.0f && angles_.y == 0.0f; }

 private:
  Vec2 keyAngles_{0.0f};
  Vec2 angles_{0.0f};
};

}  // namespace moto
