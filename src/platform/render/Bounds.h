// An axis-aligned box in world or mesh space: what culling and the shadow
// fit work with.
#pragma once

#include <algorithm>

#include "common/MathTypes.h"

namespace moto {

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  static Bounds Empty() { return {Vec3(1e30f), Vec3(-1e30f)}; }
  bool IsEmpty() const { return min.x > max.x; }
  // The box around this box after an affine transform (Arvo's method:
  // each output extent sums the absolute matrix entries times the input extents).
  Bounds Transformed(const Mat4& m) const {
    const Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    const Vec3 e = extents();
    Vec3 r(0.0f);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) r[row] += std::abs(m[col][row]) * e[col];
    return {c - r, c + r};
  }
};

}  // namespace moto
