// How a race scene hands its script objects to the bikes, trackers, riders
// and rider triggers it builds, so that none of them has to find its peers
// by object name at set-up (they still do when built on their own).
#pragma once

namespace moto {

class GameObject;
class denemeBslngc;
class controlHub;
class SmoothCam;
class crashFail;
class CollisionDetection;
class ControlTap;
struct BuiltBike;
struct BuiltRider;

struct RaceHandles {
  GameObject* script = nullptr;  // "genelOyunScript"
  denemeBslngc* countdown = nullptr;
  GameObject* hub = nullptr;  // "gameScenario"
  controlHub* controls = nullptr;
  GameObject* camera = nullptr;  // "MovingCamera"
  SmoothCam* chase = nullptr;
  GameObject* failPanel = nullptr;  // "FailPanel"
  crashFail* lives = nullptr;
  ControlTap* tap = nullptr;  // the player's run recorder
};

// The bike's race peers and its path tracker's countdown.
void WireBike(const BuiltBike& built, const RaceHandles& h);
// The chase camera the rider's posture watches.
void WireRider(const BuiltRider& built, const RaceHandles& h);
// The race script whose screen tells the trigger the race is over.
void WireRiderContacts(CollisionDetection& contacts, const RaceHandles& h);

}  // namespace moto
