/*
 * Hands a race's shared objects to bikes, riders and triggers that are already built. Each call
 * only copies pointers, so a handle must be set before its call, or the null goes in.
 */
#include "scenes/RaceWiring.h"

#include "bike/AiMotorv3.h"
#include "bike/BikeBuilder.h"
#include "bike/MBike.h"
#include "bike/controlHub.h"
#include "camera/SmoothCam.h"
#include "race/CollisionDetection.h"
#include "race/crashFail.h"
#include "race/denemeBslngc.h"
#include "rider/RiderBuilder.h"
#include "rider/hareket.h"

namespace moto {

void WireBike(const BuiltBike& built, const RaceHandles& h) {
  MBike& bike = *built.bike;
  bike.failPanel = h.failPanel;
  bike.crashFail = h.lives;
  bike.dB1 = h.countdown;
  bike.gameCam = h.camera;
  bike.cameraScript = h.chase;
  bike.ctrlHub = h.hub;
  bike.outsideControls = h.controls;
  // The tracker is optional: a bike root without one is left as it is.
  if (AiMotorv3* tracker = built.root->GetComponent<AiMotorv3>()) tracker->dB1 = h.countdown;
}

void WireRider(const BuiltRider& built, const RaceHandles& h) {
  // A rider built without a posture has nothing to wire.
  if (!built.posture) return;
  built.posture->gameCam = h.camera;
  built.posture->cameraScript = h.chase;
}

void WireRiderContacts(CollisionDetection& contacts, const RaceHandles& h) {
  contacts.genelOyunScript = h.script;
}

}  // namespace moto
