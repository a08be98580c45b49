// The physics world: one per engine, made by the first body or collider. Its
// fixed step runs Bullet once by the fixed step (no sub-steps by wall time, so
// runs repeat exactly), writes the bodies' poses to their Transforms and then
// reports the trigger contacts that began.
//
// Step order (FixedStep):
//   1. sync: colliders, bodies and joints added, removed or changed (layer,
//      trigger flag, collision detection mode) join Bullet anew
//   2. poses in: kinematic bodies, moved objects, static and trigger colliders
//   3. wheel colliders: suspension and tyre forces
//   4. gravity and the drag rule as forces (Bullet's damping stays off)
//   5. one Bullet step; maximum angular velocity; joint projection
//   6. poses out to Transforms, parents before children
//   7. trigger enters, in collider-id order
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace moto {

class Collider;
class Rigidbody;
class WheelCollider;
class CharacterJoint;
struct PhysicsPairFilter;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr int kSystemOrder = 100;
  // The engine's world, added on first use.
  static PhysicsWorld& Of(Engine& engine);

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g) { gravity_ = g; }
  // What QueryTriggerInteraction::UseGlobal means.
  bool queriesHitTriggers = false;

  // The layer collision matrix (all pairs collide at first).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  bool LayersCollide(int layerA, int layerB) const;

  // Closest hit along the ray within maxDistance on the layers of layerMask.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
               std::uint32_t layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  // Closest hit of a sphere swept from origin along direction.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                  std::uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  // A ray for the wheels: ignores `self`'s colliders and every trigger, and
  // keeps to the layers that collide with `layer`.
  bool CastForBody(const Vec3& origin, const Vec3& direction, float maxDistance, const Rigidbody* self,
                   int layer, RaycastHit* hit) const;

  // How far the rendered frame is past the last fixed step, 0..1 of a step.
  float interpolationAlpha() const;
  // Bits of every body's pose and velocity: equal hashes, equal worlds.
  std::uint64_t StateHash() const;
  std::uint64_t stepCount() const { return stepCount_; }
  Engine& engine() const { return *engine_; }

  // --- registration by the components ------------------------------------------
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);
  // Something changed that needs a resync before the next step or query.
  void MarkDirty() { dirty_ = true; }
  // Brings Bullet up to date with the components (before reading mass properties).
  void EnsureSynced() const { Sync(); }
  std::uint64_t NextColliderId() { return ++lastColliderId_; }
  btDiscreteDynamicsWorld& bullet() const { return *world_; }
  // Wheel colliders on the body this step (sprung mass shares).
  int WheelCount(const Rigidbody& body) const;

 private:
  void Sync() const;
  void DetectChanges();
  void SyncNow();
  void Unlink();
  void Link();
  void ResolveColliderOwners();
  void ReadPosesIn();
  void CountWheels();
  void ApplyGravityAndDrag(float dt);
  void ClampAngularVelocities();
  void WritePosesOut();
  void ReportTriggerEnters();
  void SendEnter(const Ref<Collider>& self, const Ref<Collider>& other);

  Engine* engine_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> layerMasks_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PhysicsPairFilter> filter_;

  // In registration order, so every walk over them repeats exactly.
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<WheelCollider*> wheels_;
  std::vector<WheelCollider*> solvingWheels_;  // the step's grounded wheels
  std::vector<CharacterJoint*> joints_;
  std::vector<Rigidbody*> bodiesByDepth_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> triggerContacts_;  // sorted ids
  bool dirty_ = true;
  bool linked_ = false;
  std::uint64_t lastColliderId_ = 0;
  std::uint64_t stepCount_ = 0;
};

}  // namespace moto
