/*
 * Subtracts the camera's world yaw from the starting yaw: a start of 20 and yaw 90 give -70.
 */
#include "effects/rainRotate.h"

#include "platform/core/Transform.h"

namespace moto {

void rainRotate::Start() { cur = transform().localEulerAngles(); }

void rainRotate::Update() {
  const GameObject* cam = Cam.get();
  if (!cam) return;
  const float yaw = cam->transform().eulerAngles().y;
  transform().SetEulerAngles({cur.x, cur.y - yaw, cur.z});
}

}  // namespace moto
