// Terrain as a heightfield: a grid of heights at a fixed spacing, its corner
// at the object's position, rows along z. A 1 km track at 1 m spacing is a
// 1001 x 1001 grid (4 MB of heights).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace moto {

struct TerrainHeights {
  int samplesX = 0;           // grid points along x (>= 2)
  int samplesZ = 0;           // grid points along z (>= 2)
  float spacing = 1.0f;       // metres between grid points
  std::vector<float> height;  // samplesX * samplesZ, metres, index z * samplesX + x
};

class TerrainCollider final : public Collider {
 public:
  // Read when the collider wakes; call Refresh() after changing it.
  TerrainHeights terrain;
  // Ground materials by height sample: an index per sample (as `height`)
  // into `materials`; empty, or an index past the table, is `material`.
  std::vector<std::uint8_t> surface;
  std::vector<GroundMaterial> materials;

  // The material of the sample nearest the point.
  const GroundMaterial& MaterialAt(const Vec3& worldPoint) const override;

  // Height of the surface at a world x, z (bilinear in the grid cell);
  // the object's own height is added, its rotation ignored. 0 outside.
  float SampleHeight(float worldX, float worldZ) const;
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
  // Bullet centres a heightfield on its bounds.
  Vec3 ShapeOffset() const override;

 private:
  bool GridValid() const;
  float minHeight_ = 0.0f;
  float maxHeight_ = 0.0f;
};

}  // namespace moto
