// What a Bullet collision object stands for in the game (a body's compound or
// a collider's own object), read from its user pointer. Physics sources only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace moto {

struct PhysicsObjectInfo {
  enum Kind { kBody = 1, kCollider = 2 };

  bool valid = false;
  Rigidbody* body = nullptr;     // the body it moves with
  Collider* collider = nullptr;  // set for a collider's own object
  bool trigger = false;
  bool dynamic = false;
  int layer = 0;

  static void Tag(btCollisionObject& o, Rigidbody& b) {
    o.setUserPointer(&b);
    o.setUserIndex(kBody);
  }
  static void Tag(btCollisionObject& o, Collider& c) {
    o.setUserPointer(&c);
    o.setUserIndex(kCollider);
  }
  static PhysicsObjectInfo Of(const btCollisionObject* o);
  // The collider of one side of a contact or hit: for a body, its compound
  // child by index (Bullet reports the child index for compound shapes).
  static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
};

inline Collider* PhysicsObjectInfo::ColliderOf(const btCollisionObject* o, int childIndex) {
  const PhysicsObjectInfo info = Of(o);
  if (info.collider) return info.collider;
  if (!info.body || info.body->shapeColliders_.empty()) return nullptr;
  const auto& list = info.body->shapeColliders_;
  if (childIndex < 0 || childIndex >= static_cast<int>(list.size())) childIndex = 0;
  return list[childIndex];
}

inline PhysicsObjectInfo PhysicsObjectInfo::Of(const btCollisionObject* o) {
  PhysicsObjectInfo i;
  if (!o || !o->getUserPointer()) return i;
  if (o->getUserIndex() == kBody) {
    i.body = static_cast<Rigidbody*>(o->getUserPointer());
    // A body without colliders has an empty shape and touches nothing.
    i.valid = !i.body->shapeColliders_.empty();
    i.dynamic = !i.body->isKinematic();
    i.layer = i.body->gameObject().layer();
  } else if (o->getUserIndex() == kCollider) {
    i.collider = static_cast<Collider*>(o->getUserPointer());
    i.valid = true;
    i.body = i.collider->attachedRigidbody();
    i.trigger = i.collider->isTrigger;
    i.layer = i.collider->gameObject().layer();
  }
  return i;
}

}  // namespace moto
