// The renderer's shader programs, written once in the subset that GLSL 3.30
// and GLSL ES 3.00 share; only the version line (and ES's precision
// defaults) differ per context.
#pragma once

#include <string>

namespace moto::gl_shaders {

// Prefix that opens every shader for this context.
std::string Header(bool gles);

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace moto::gl_shaders
