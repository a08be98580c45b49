// A capsule collider: the rider's limbs and body for the ragdoll.
#pragma once

#include "platform/physics/Collider.h"

namespace moto {

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres
  float height = 2.0f;  // end to end, caps included, metres
  int direction = 1;    // axis of the length: 0 x, 1 y, 2 z

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;

 private:
  void Scaled(const Vec3& scale, float& r, float& h) const;
};

}  // namespace moto
