// Scene queries for game code: rays and sphere casts against the engine's
// physics world, with layer masks; triggers are skipped unless asked for.
#pragma once

#include <cstdint>
#include <limits>

#include "common/MathTypes.h"
#include "platform/physics/PhysicsTypes.h"

namespace moto {

class Engine;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(Engine& engine, const Vec3& origin, float radius, const Vec3& direction,
                         RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                         std::uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static void IgnoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore = true);
  static Vec3 gravity(Engine& engine);
};

}  // namespace moto
