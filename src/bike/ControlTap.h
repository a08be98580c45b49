// What the player's controls say at one fixed step, seen before the bike uses
// them: the run's recorder keeps them (and rounds them to what a replay file
// holds), a replay puts the recorded ones in their place. The presses of the
// restart and camera buttons are taken at the fixed step too, so a live run
// and its replay apply them at the same moment.
#pragma once
#include "platform/core/Component.h"

namespace moto {

struct StepInput {
  float vertical = 0.0f;    // throttle (+) or brake (-): the holder's, or the driver's value
  float horizontal = 0.0f;  // steering: held (player) or the driver's value
  float tilt = 0.0f;        // the tilt sensor's x in g, when steering by tilt
  bool restart = false;     // the restart button went down since the last step
  bool camera = false;      // the camera button went down since the last step
  bool direct = false;      // the driver's values, used as they are (no smoothing)
};

class MBike;

class ControlTap : public Behaviour {
 public:
  // Called by the player's bike once per fixed step, from its first step on.
  virtual void Tap(MBike& bike, StepInput& input) = 0;
};

}  // namespace moto
