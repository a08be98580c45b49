// The base of every collider: a shape on an object that belongs to the
// nearest Rigidbody on the object or its parents (part of that body's compound
// shape), or, with no body, stands still in the world. Triggers report
// contacts (OnTriggerEnter) instead of pushing.
#pragma once

#include <cstdint>
#include <memory>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/physics/GroundMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace moto {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // A change of isTrigger (or of the object's layer) takes effect at the
  // next physics step; after changing the shape's fields (center, size...)
  // while awake call Refresh().
  bool isTrigger = false;
  Vec3 center{0.0f};        // shape offset in the object's local axes, metres
  GroundMaterial material;  // what a wheel rolling on this collider feels

  // The material under a world point on this collider (the terrain's varies).
  virtual const GroundMaterial& MaterialAt(const Vec3& /*worldPoint*/) const { return material; }

  // The body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const { return body_; }
  // Rebuilds the shape and its place in the world from the current fields.
  void Refresh();
  // Unique, in creation order: orders contact reports deterministically.
  std::uint64_t id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A new shape for the current fields with the object's world scale; null
  // for a collider that has no Bullet shape (the wheel).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) = 0;
  // Volume in m^3 with that scale: shares the body's mass among its shapes.
  virtual float Volume(const Vec3& scale) const = 0;
  // Where the shape's own origin sits in the object's axes (unscaled).
  virtual Vec3 ShapeOffset() const { return center; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // static or trigger: its own object
  Rigidbody* body_ = nullptr;                  // resolved by the world's sync
  int childIndex_ = -1;                        // place in the body's compound
  bool shapeDirty_ = true;
  std::uint64_t id_ = 0;
  int linkedLayer_ = -1;        // layer and trigger flag when last linked:
  bool linkedTrigger_ = false;  // a change relinks (pair rules depend on them)
  Vec3 lastPosition_{0.0f};     // pose last given to object_
  Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint32_t lastChanges_ = 0;  // the transform's change count when that pose was read
};

}  // namespace moto
