/*
 * Tests boxes and points against six planes taken from a view-projection matrix. The constructor
 * scales each plane to a unit normal, so the tests compare true distances, positive meaning
 * inside.
 */
#include "platform/render/Frustum.h"

namespace moto {

Frustum::Frustum(const Mat4& m) {
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::Intersects(const Bounds& box) const {
  const Vec3 c = box.center(), e = box.extents();
  for (const Vec4& p : planes_) {
    // The box's half-width along this normal: extents (1, 2, 3) against normal (0, 1, 0) reach 2,
    // so the box is wholly outside once its centre lies more than 2 behind the plane.
    const float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(Vec3(p), c) + p.w < -reach) return false;
  }
  return true;
}

bool Frustum::ContainsBox(const Bounds& box) const {
  const Vec3 c = box.center(), e = box.extents();
  for (const Vec4& p : planes_) {
    const float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(Vec3(p), c) + p.w < reach) return false;
  }
  return true;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

}  // namespace moto
