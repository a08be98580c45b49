// How a surface looks: a colour, an optional texture, vertex colours, and
// the shading (lit by the sun and sky, unlit, or the terrain's blend of
// grass, dirt and rock).
#pragma once

#include <array>
#include <memory>

#include "common/MathTypes.h"
#include "platform/render/Texture.h"

namespace moto {

enum class Shading { Lit, Unlit, Terrain };

struct Material {
  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> mainTexture;  // Terrain: grass
  std::shared_ptr<Texture> dirtTexture;  // Terrain only: the track
  std::shared_ptr<Texture> rockTexture;  // Terrain only: steep slopes
  // Terrain only: the grass, dirt (at twice the repeat) and rock noise in
  // one texture's red, green and blue, each a share between the dark and
  // light colour of its pair (grass, dirt, rock): one texture read per
  // pixel instead of four. Without it the three textures above are read.
  std::shared_ptr<Texture> terrainNoise;
  std::array<Color, 6> terrainPalette{};
  Vec2 textureScale{1.0f, 1.0f};  // repeats per uv unit (Terrain: per metre)
  bool vertexColor = false;       // multiply by the mesh's vertex colours
  Shading shading = Shading::Lit;
  float specular = 0.0f;     // 0..1 sun highlight (paint, chrome)
  bool doubleSided = false;  // thin things (grass blades, flags)
  // Grass tufts: > 0 sinks each tuft into the ground as the camera's
  // distance nears its own share (uv.x) of this many metres, the tip by its
  // height (uv.y); the renderer sets it from the quality's tuft reach.
  float bladeFadeDistance = 0.0f;

  static std::shared_ptr<Material> Colored(const Color& c, Shading shading = Shading::Lit) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shading = shading;
    return m;
  }
};

}  // namespace moto
