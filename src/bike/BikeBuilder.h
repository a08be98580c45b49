// Builds one race bike from a tuning: the rigid body with its frame
// collider, two wheel colliders, the MBike and its path tracker, and a
// low-poly motocross model with the named parts the bike drives (wheels,
// swingarm "rearPendulumn", fork "steeringWheel" / "suspensionFront_down",
// body "Motor", camera points "Campoint0/1", "LookAt0/1", "CoM").
#pragma once
#include <string>

#include "bike/BikeTuning.h"
#include "bike/MBike.h"
#include "platform/core/Engine.h"

namespace moto {

struct BuiltBike {
  GameObject* root = nullptr;
  MBike* bike = nullptr;
};

// `pathGroup` may be empty (a bike without a track). The bike faces the
// rotation's forward with its axles at the wheel radius above `groundPoint`.
BuiltBike BuildBike(moto::Engine& engine, const BikeTuning& tuning, const std::string& name,
                    const Vec3& groundPoint, const Quat& rotation, bool ai, Transform* pathGroup);

}  // namespace moto
