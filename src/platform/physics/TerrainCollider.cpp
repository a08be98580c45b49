// The heightfield shape for terrain and its height sampling.
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"

namespace moto {

// Shared gate for building the shape, sampling heights and looking up materials: once it passes,
// there is at least one full cell, dividing by spacing is defined, and z * samplesX + x stays
// inside `height`.
bool TerrainCollider::GridValid() const {
  const TerrainHeights& t = terrain;
  // The negated comparison also rejects a NaN spacing.
  if (t.samplesX < 2 || t.samplesZ < 2 || !(t.spacing > 0.0f)) return false;
  return t.height.size() == static_cast<std::size_t>(t.samplesX) * static_cast<std::size_t>(t.samplesZ);
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vec3& /*scale*/) {
  // NaN has no order, so one such height would make the minimum and maximum below meaningless.
  const bool finite =
      std::all_of(terrain.height.begin(), terrain.height.end(), [](float h) { return std::isfinite(h); });
  if (!GridValid() || !finite) {
    Log::Warning(
        Str("physics: terrain on \"", gameObject().name(),
            "\" needs at least 2 x 2 finite heights, a positive spacing and samplesX * samplesZ values"));
    return nullptr;
  }
  const auto [lo, hi] = std::minmax_element(terrain.height.begin(), terrain.height.end());
  minHeight_ = *lo;
  // Flat ground still gets a range of non-zero thickness: heights all 5 give 5 to 5.001.
  maxHeight_ = std::max(*hi, *lo + 1e-3f);
  // Bullet keeps the pointer to the heights rather than copying them, so `terrain.height` must not
  // reallocate while this shape is in use.
  auto shape =
      std::make_unique<btHeightfieldTerrainShape>(terrain.samplesX, terrain.samplesZ, terrain.height.data(),
                                                  1.0f, minHeight_, maxHeight_, 1, PHY_FLOAT, false);
  // The shape is built with unit cells, so x and z stretch by the spacing; heights are already
  // metres.
  shape->setLocalScaling(btVector3(terrain.spacing, 1.0f, terrain.spacing));
  // Rays (wheels, probes) walk a coarse grid of chunks instead of every cell.
  shape->buildAccelerator(16);
  return shape;
}

float TerrainCollider::Volume(const Vec3& /*scale*/) const { return 0.0f; }

// Relies on the bounds CreateShape stored. With 1001 samples at 1 m, x is 500.
Vec3 TerrainCollider::ShapeOffset() const {
  return Vec3((terrain.samplesX - 1) * terrain.spacing * 0.5f, (minHeight_ + maxHeight_) * 0.5f,
              (terrain.samplesZ - 1) * terrain.spacing * 0.5f);
}

float TerrainCollider::SampleHeight(float worldX, float worldZ) const {
  if (!GridValid()) return 0.0f;
  const Vec3 origin = transform().position();
  const float gx = (worldX - origin.x) / terrain.spacing;
  const float gz = (worldZ - origin.z) / terrain.spacing;
  if (!(gx >= 0.0f && gz >= 0.0f && gx <= terrain.samplesX - 1 && gz <= terrain.samplesZ - 1)) return 0.0f;
  // On the far edge the last cell is used: with 5 samples, gx = 4 gives x0 = 3 and fx = 1, so x0 +
  // 1 stays in the grid.
  const int x0 = std::min(static_cast<int>(gx), terrain.samplesX - 2);
  const int z0 = std::min(static_cast<int>(gz), terrain.samplesZ - 2);
  const float fx = gx - x0, fz = gz - z0;
  auto h = [&](int x, int z) { return terrain.height[static_cast<std::size_t>(z) * terrain.samplesX + x]; };
  const float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx;
  const float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
  return origin.y + a + (b - a) * fz;
}

// Unlike SampleHeight, a point outside the grid takes the nearest edge sample.
const GroundMaterial& TerrainCollider::MaterialAt(const Vec3& worldPoint) const {
  if (!GridValid() || surface.size() != terrain.height.size()) return material;
  const Vec3 origin = transform().position();
  const int x = std::clamp(static_cast<int>(std::lround((worldPoint.x - origin.x) / terrain.spacing)), 0,
                           terrain.samplesX - 1);
  const int z = std::clamp(static_cast<int>(std::lround((worldPoint.z - origin.z) / terrain.spacing)), 0,
                           terrain.samplesZ - 1);
  const std::size_t k = surface[static_cast<std::size_t>(z) * static_cast<std::size_t>(terrain.samplesX) +
                                static_cast<std::size_t>(x)];
  return k < materials.size() ? materials[k] : material;
}

}  // namespace moto
