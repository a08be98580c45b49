// How a surface looks: a colour, an optional texture, vertex colours, and
// the shading (lit by the sun and sky, unlit, or the terrain's blend of
// grass, dirt and rock).
#pragma once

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
  Vec2 textureScale{1.0f, 1.0f};         // repeats per uv unit (Terrain: per metre)
  bool vertexColor = false;              // multiply by the mesh's vertex colours
  Shading shading = Shading::Lit;
  float specular = 0.0f;     // 0..1 sun highlight (paint, chrome)
  bool doubleSided = false;  // thin things (grass blades, flags)

  static std::shared_ptr<Material> Colored(const Color& c, Shading shading = Shading::Lit) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shading = shading;
    return m;
  }
};

}  // namespace moto
