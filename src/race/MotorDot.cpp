/*
 * Copies a bike's x and z to its map marker each frame at a constant height, and stops following
 * during a crash.
 */
#include "race/MotorDot.h"

#include "bike/MBike.h"
#include "platform/core/GameObject.h"

namespace moto {

void MotorDot::Start() { Motor = GetComponentInParent<MBike>(true); }

void MotorDot::Update() {
  if (!Motor) {
    Motor = GetComponentInParent<MBike>(true);
    return;
  }
  if (Motor->crashed) {
    // The marker sits under the bike in the hierarchy, so it is put back each frame; otherwise the
    // crashed bike would carry it along.
    transform().SetPosition({x, kMapMarkerHeight, z});
    return;
  }
  const Vec3 p = Motor->transform().position();
  transform().SetPosition({p.x, kMapMarkerHeight, p.z});
  x = p.x;
  z = p.z;
}

void Aidot::Update() {
  if (!AiMotor || AiMotor->crashed) return;
  const Vec3 p = AiMotor->transform().position();
  transform().SetPosition({p.x, kMapMarkerHeight, p.z});
}

}  // namespace moto
