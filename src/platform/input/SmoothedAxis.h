// A virtual axis driven by two opposing keys, with the gradual response a
// player expects from digital controls: ramps in, falls back, snaps on reversal.
#pragma once

#include "platform/input/InputSettings.h"

namespace moto {

class SmoothedAxis {
 public:
  // `target` is -1, 0 or +1 from the keys held; dt in real seconds (the
  // axis keeps responding while the game is paused).
  void Step(float target, float dt, const KeyAxisSettings& settings);
  float value() const { return value_; }
  float raw() const { return raw_; }
  void Reset() { value_ = raw_ = 0.0f; }

 private:
  float value_ = 0.0f;
  float raw_ = 0.0f;
};

}  // namespace moto
