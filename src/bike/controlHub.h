// The shared control values of a race on "gameScenario": throttle (+) or
// brake (-) and steering, each -1 .. 1, written by the on-screen controls
// once per rendered frame and read by the player's bike every physics step.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace moto {

class controlHub : public Behaviour {
 public:
  float Vertical = 0.0f;
  float Horizontal = 0.0f;
  // Camera button presses as the player's bike's fixed steps took them; each
  // camera switches once per press it has not seen yet, so a replay switches
  // views at the same steps as the run did.
  int cameraPresses = 0;
};

}  // namespace moto
