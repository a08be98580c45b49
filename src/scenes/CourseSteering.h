// The way ahead of the player's bike, for a script that rides by touch: the
// steering that points the bike at the path a speed-dependent distance on,
// as a share of the bike's full lock. A scripted ride follows whatever
// course the level has, so reshaping a track does not break it.
#pragma once

#include <optional>

#include "platform/core/Object.h"
#include "platform/ui/ScriptSteering.h"

namespace moto {

class MBike;

class CourseSteering : public ScriptSteering {
 public:
  Ref<MBike> bike;                  // the player's
  float lookAheadBase = 5.0f;       // m
  float lookAheadPerSpeed = 0.35f;  // m per m/s

  // Nothing before the countdown ends, after the finish or while the bike
  // is down.
  std::optional<float> SteerAhead() const override;
};

}  // namespace moto
