// The six planes of a camera's view volume, for the CPU visibility test that
// both the windowed and the headless renderer use.
#pragma once

#include <array>

#include "common/MathTypes.h"
#include "platform/render/Bounds.h"

namespace moto {

class Frustum {
 public:
  // From a view-projection matrix with OpenGL clip depth -w..w
  // (Gribb and Hartmann: each plane is a sum of the matrix's rows).
  explicit Frustum(const Mat4& viewProjection);
  // True when some part of the box may be inside (conservative at corners).
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vec3& point) const;
  // True when the whole box is inside every plane.
  bool ContainsBox(const Bounds& box) const;

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal, w offset
};

}  // namespace moto
