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
  if (finishEkranYonetim && finishEkranYonetim->isFinish) return;
  // The bike's own parts (the rider's body, its sway body) are not obstacles.
  if (other.transform().IsChildOf(bike->transform())) return;
  const int layer = 1 << other.gameObject().layer();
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
