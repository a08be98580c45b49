// Small value types shared by the physics components and queries: force
// modes, interpolation and collision-detection settings, ray hits.
#pragma once

#include <cstdint>

#include "common/MathTypes.h"
#include "platform/core/Object.h"

namespace moto {

class Collider;
class Rigidbody;

enum class ForceMode {
  Force,           // newtons, over the step: dv = F / m * dt
  Acceleration,    // m/s^2, over the step, mass ignored
  Impulse,         // N*s, at once: dv = J / m
  VelocityChange,  // m/s, at once, mass ignored
};

enum class RigidbodyInterpolation { None, Interpolate };
enum class CollisionDetectionMode { Discrete, Continuous };
// UseGlobal follows PhysicsWorld::queriesHitTriggers (off by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
};

}  // namespace moto
