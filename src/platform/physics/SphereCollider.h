// A sphere collider: balls, wheels of props, simple rocks.
#pragma once

#include "platform/physics/Collider.h"

namespace moto {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres, scaled by the object's largest scale

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
};

}  // namespace moto
