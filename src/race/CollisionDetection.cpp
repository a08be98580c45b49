#include "race/CollisionDetection.h"

#include "bike/MBike.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "race/oynamaEkranYonetim.h"

namespace moto {

void CollisionDetection::Start() {
  Motor = GetComponentInParent<MBike>(true);
  if (!genelOyunScript) genelOyunScript = engine().Find(objectnames::kGenelOyunScript);
  if (genelOyunScript) finishEkranYonetim = genelOyunScript->GetComponent<oynamaEkranYonetim>();
}

void CollisionDetection::OnTriggerEnter(Collider& other) {
  MBike* bike = Motor.get();
  if (!bike) return;
  // The bike's own parts (the rider's body, its sway body) are not obstacles.
  if (other.transform().IsChildOf(bike->transform())) return;
  const int layer = 1 << other.gameObject().layer();
  // Once the player has finished nothing crashes or finishes any more, but a
  // computer rider still on its way is put back by a respawn zone, or it
  // would fall out of the world.
  if (finishEkranYonetim && finishEkranYonetim->isFinish) {
    if (bike->ai && !bike->crashed && (layer & layerMaskYolaat))
      bike->restartBike = bike->restartSignal = true;
    return;
  }
  if (!bike->crashed && (layer & layerMaskYolaat)) {
    bike->restartBike = true;
    bike->restartSignal = true;
    return;
  }
  if ((layer & layerMaskFinish) && !bike->ai) {
    if (finishEkranYonetim) finishEkranYonetim->isFinish = true;
    return;
  }
  if ((layer & layerMaskFinish) || bike->bikeSpeed <= kCrashSpeed) return;
  if (!(layer & layerMaskYolaat)) bike->crashed = true;
}

}  // namespace moto
