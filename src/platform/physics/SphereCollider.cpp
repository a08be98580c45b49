// Sphere shape from the collider's radius and the object's scale.
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace moto {

namespace {
float ScaledRadius(float radius, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  return std::max(radius * std::max({s.x, s.y, s.z}), 1e-3f);
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) {
  return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

float SphereCollider::Volume(const Vec3& scale) const {
  const float r = ScaledRadius(radius, scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace moto
