// The few facts of the race a bike reads and writes: whether the start
// countdown has released it, the player's lives, the chase camera it binds
// and flashes, and the driver that rides an opponent. The race, the camera
// and the computer riders' components derive from these, so the bike never
// includes the folders above it.
#pragma once
#include "platform/core/Component.h"

namespace moto {

class MBike;

// Base of the start countdown (denemeBslngc on "genelOyunScript").
class RaceStart : public Behaviour {
 public:
  bool Basladi = false;  // the countdown has said "G O": bikes, trackers and clock run
};

// Base of the player's lives (crashFail on "FailPanel"), kept by the player's bike.
class RaceLives : public Behaviour {
 public:
  int failCount = 0;        // crashes so far; the third loses the race
  bool crashstart = false;  // the bike lies crashed: the next life flickers
  bool isFail = false;      // the race is lost
};

// Base of the chase camera (SmoothCam on "MovingCamera").
class BikeCamera : public Behaviour {
 public:
  bool setGo = false;        // the player's bike is set up: bind to it
  bool motoflasher = false;  // the bike is being put back after a crash
};

// Base of a computer rider's driver: gives the bike's control values
// instead of the player's holder and tilt.
class BikeDriver : public Behaviour {
 public:
  // Control values for this physics step; called by the bike in step 2.
  virtual void Drive(MBike& bike, float dt, float& vertical, float& horizontal) = 0;
};

}  // namespace moto
