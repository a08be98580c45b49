// Capsule shape along one local axis, scaled like the object.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace moto {

// The length scales with the capsule's axis, the radius with the larger of
// the other two.
void CapsuleCollider::Scaled(const Vec3& scale, float& r, float& h) const {
  const int axis = std::clamp(direction, 0, 2);
  const Vec3 s = glm::abs(scale);
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  r = std::max(radius * across, 1e-3f);
  h = std::max(height * s[axis], 2.0f * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) {
  float r, h;
  Scaled(scale, r, h);
  // Bullet's height is the cylinder part between the caps.
  switch (std::clamp(direction, 0, 2)) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, h - 2.0f * r);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, h - 2.0f * r);
    default:
      return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
  }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  float r, h;
  Scaled(scale, r, h);
  return kPi * r * r * (h - 2.0f * r) + 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace moto
