#include "effects/GroundSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Terrain.h"

namespace moto {

namespace {

// Bilinear track mask (0 grass .. 1 dirt) at terrain-local x, z in metres.
float MaskAt(const TerrainData& d, float x, float z) {
  const float cx = d.cellSizeX(), cz = d.cellSizeZ();
  if (!(cx > 0.0f) || !(cz > 0.0f) || d.trackMask.empty()) return 0.0f;
  const float gx = std::clamp(x / cx, 0.0f, float(d.resolution - 1));
  const float gz = std::clamp(z / cz, 0.0f, float(d.resolution - 1));
  const int ix = std::min(static_cast<int>(gx), d.resolution - 2);
  const int iz = std::min(static_cast<int>(gz), d.resolution - 2);
  const float fx = gx - float(ix), fz = gz - float(iz);
  const float a = d.GetMask(ix, iz) + (d.GetMask(ix + 1, iz) - d.GetMask(ix, iz)) * fx;
  const float b = d.GetMask(ix, iz + 1) + (d.GetMask(ix + 1, iz + 1) - d.GetMask(ix, iz + 1)) * fx;
  return a + (b - a) * fz;
}

}  // namespace

Surface SurfaceUnderWheel(const WheelHit& hit) {
  const Collider* c = hit.collider.get();
  const Terrain* terrain = c ? c->GetComponent<Terrain>() : nullptr;
  if (!terrain || !terrain->terrainData) return Surface::Dirt;
  if (1.0f - hit.normal.y > kRockSlope) return Surface::Rock;
  // Soft ground is told by its material: a coast of sand, a forest of mud,
  // on the track and off it alike.
  if (hit.material.name == "sand") return Surface::Sand;
  if (hit.material.name == "mud") return Surface::Mud;
  const Vec3 local = hit.point - terrain->transform().position();
  return MaskAt(*terrain->terrainData, local.x, local.z) >= 0.5f ? Surface::Dirt : Surface::Grass;
}

const char* SurfaceName(Surface s) {
  switch (s) {
    case Surface::Dirt:
      return "dirt";
    case Surface::Grass:
      return "grass";
    case Surface::Sand:
      return "sand";
    case Surface::Mud:
      return "mud";
    case Surface::Rock:
      return "rock";
  }
  return "dirt";
}

Color DustColor(Surface s) {
  switch (s) {
    case Surface::Dirt:
      return {0.66f, 0.56f, 0.44f, 1.0f};  // dry dust reads lighter than the track
    case Surface::Grass:
      return {0.36f, 0.40f, 0.22f, 1.0f};  // torn turf and the soil under it
    case Surface::Sand:
      return {0.80f, 0.72f, 0.52f, 1.0f};
    case Surface::Mud:
      return {0.30f, 0.22f, 0.14f, 1.0f};
    case Surface::Rock:
      return {0.62f, 0.61f, 0.58f, 1.0f};  // grit and rock dust
  }
  return {0.58f, 0.45f, 0.31f, 1.0f};
}

}  // namespace moto
