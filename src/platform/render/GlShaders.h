// The renderer's shader programs, written once in the subset that GLSL 3.30
// and GLSL ES 3.00 share; only the version line (and ES's precision
// defaults) differ per context.
#pragma once

#include <string>

namespace moto::gl_shaders {

// Prefix that opens every shader for this context.
std::string Header(bool gles);

// What one scene program is compiled for.
struct SceneVariant {
  int shading = 0;       // Shading: 0 lit, 1 unlit, 2 terrain
  bool texture = false;  // terrain: the packed noise texture (Material::terrainNoise)
  bool vertexColor = false;
  bool specular = false;
  int shadowTaps = 0;  // 0 no shadows, 1 or 4 filtered taps
  bool fog = false;
  bool doubleSided = false;
  bool skinned = false;    // bent by bone matrices in the vertex shader
  bool bladeFade = false;  // grass tufts sinking with distance (Material::bladeFadeDistance)
  int Key() const {
    return shading | texture << 2 | vertexColor << 3 | specular << 4 |
           (shadowTaps == 4 ? 2 : shadowTaps) << 5 | fog << 7 | doubleSided << 8 | skinned << 9 |
           bladeFade << 10;
  }
};
// The #define lines that select a variant in kSceneVertex/kSceneFragment.
std::string SceneDefines(const SceneVariant& variant);

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace moto::gl_shaders
