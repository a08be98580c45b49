// Builds a rider in code: the humanoid skeleton with the riding animator,
// a low-poly body skinned to it (jersey, pants, boots, gloves), the helmet
// with goggles under "head", ragdoll bodies with capsules and character
// joints, and on a bike the sway body, IK targets, probes, `Govde` and
// `hareket`. The race builds one per bike; the garage one for display.
#pragma once

#include "platform/core/Engine.h"
#include "rider/RiderLook.h"

namespace moto {

class hareket;
class Animator;

struct BuiltRider {
  GameObject* root = nullptr;  // "Rider", carries the animator and the body
  hareket* posture = nullptr;  // empty for a garage display
  Animator* animator = nullptr;
};

// The 88 race riders: rider r (0..7) on bike b (0..10).
inline constexpr int AdamlarIndex(int bike, int rider) { return bike * 8 + rider; }

// Seats the rider on the bike whose root is `bikeRoot` (it needs its MBike
// and Rigidbody). A bike whose MBike has its driver already (a rival's)
// gets a rider whose helmet is part of the body's mesh, with no renderer of
// its own under "head": only the player's view hides the helmet.
BuiltRider BuildRider(Engine& engine, GameObject& bikeRoot, const RiderLook& look);
// A display model under `parent`, ragdoll frozen (garageAdamAgrlik), seated.
BuiltRider BuildGarageRider(Engine& engine, Transform& parent, const RiderLook& look);

}  // namespace moto
