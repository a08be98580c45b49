#include "scenes/FinishCamera.h"

#include <cmath>

#include "bike/MBike.h"
#include "camera/SmoothCam.h"
#include "common/Interp.h"
#include "common/Layers.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "race/oynamaEkranYonetim.h"
#include "race/oyunBaslangicV0.h"

namespace moto {

void FinishCamera::LateUpdate() {
  if (!screen || !screen->isFinish || !opening || !opening->seciliMotorMbike) return;
  Transform& bike = opening->seciliMotorMbike->transform();
  if (!circling_) {
    circling_ = true;
    // The chase camera stops here, out of its head view so the rider's head
    // is drawn again.
    if (chase) {
      chase->index = 1;
      chase->headoff = false;
      chase->SetEnabled(false);
    }
    if (camera) camera->fieldOfView = fieldOfView;
    const Vec3 right = bike.rotation() * Vec3(1, 0, 0);
    angle_ = std::atan2(right.z, right.x) * 57.29578f;
  }
  const float dt = engine().time().unscaledDeltaTime;
  angle_ += turnRate * dt;
  const float a = angle_ * 0.01745329f;
  const Vec3 centre = bike.position();
  Vec3 goal = centre + Vec3(std::cos(a) * distance, height, std::sin(a) * distance);
  RaycastHit hit;
  const Vec3 above = goal + Vec3(0, 50, 0);
  if (Physics::Raycast(engine(), above, {0, -1, 0}, &hit, 100.0f, LayerMask(kGroundLayer)) &&
      goal.y < hit.point.y + groundClearance)
    goal.y = hit.point.y + groundClearance;
  Transform& t = transform();
  t.SetPosition(SmoothDamp(t.position(), goal, velocity_, settleTime, kInfinity, dt));
  t.LookAt(centre + Vec3(0, lookHeight, 0));
}

}  // namespace moto
