// The query front of the physics world.
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace moto {

// Hands each static call to the PhysicsWorld of the engine it is given, so game code needs no
// world pointer of its own. PhysicsWorld::Of makes the world when the engine has none yet, so even
// a query or a gravity read can create it. Rays and layer numbers are checked there, not here.
bool Physics::Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                      float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Of(engine).Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Engine& engine, const Vec3& origin, float radius, const Vec3& direction,
                         RaycastHit* hit, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
  return PhysicsWorld::Of(engine).SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                             triggers);
}

void Physics::IgnoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore) {
  PhysicsWorld::Of(engine).IgnoreLayerCollision(layerA, layerB, ignore);
}

Vec3 Physics::gravity(Engine& engine) { return PhysicsWorld::Of(engine).gravity(); }

}  // namespace moto
