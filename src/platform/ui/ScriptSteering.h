// What a scene tells an automation script's steer-* commands about the way
// ahead, so a scripted ride follows the course however long it is and
// whatever its bends: the steering the next stretch asks for, -1 full left
// .. 1 full right, or nothing while there is nothing to follow (before the
// start, after the finish, no bike).
#pragma once

#include <optional>

#include "platform/core/Component.h"

namespace moto {

class ScriptSteering : public Component {
 public:
  virtual std::optional<float> SteerAhead() const = 0;
};

}  // namespace moto
