// Box shape from the collider's size and the object's scale.
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletConvert.h"

namespace moto {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) {
  const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-3f));
  return std::make_unique<btBoxShape>(ToBt(half));
}

float BoxCollider::Volume(const Vec3& scale) const {
  const Vec3 s = glm::abs(size * scale);
  return s.x * s.y * s.z;
}

}  // namespace moto
