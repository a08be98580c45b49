// Registration of colliders with the physics world, following the object's
// lifetime: in the world while enabled on an active object.
#include "platform/physics/Collider.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace moto {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
  PhysicsWorld& w = PhysicsWorld::Of(engine());
  if (id_ == 0) id_ = w.NextColliderId();
  w.Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::Refresh() {
  PhysicsWorld* w = world_;
  if (w) w->Remove(*this);
  shapeDirty_ = true;
  if (w) w->Add(*this);
}

}  // namespace moto
