/*
 * Holds the GLSL bodies for the scene, depth, sky and overlay passes, and builds the text that has
 * to stand in front of them. No body carries a version line, so a source is joined in the order
 * Header, then the defines if the body tests any, then the body; GLSL accepts only comments and
 * blank space before the version directive. The scene and depth vertex shaders share attribute
 * locations 0 and 4 to 9, so the same mesh and instance layout can feed both. Inputs and outputs
 * between stages match by name, so a renamed one must change in both bodies.
 */
#include "platform/render/GlShaders.h"

namespace moto::gl_shaders {

// Gives the first lines of a shader, for the vertex and the fragment stage alike. The result ends
// in a newline, so that defines or a body can be appended directly.
std::string Header(bool gles) {
  // ES fragment shaders have no default precision for float or sampler2DShadow, and would not
  // compile without these lines. The highp int line brings the fragment stage level with the
  // vertex stage's default. Desktop GLSL needs none of them.
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
                "sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Instanced: the model matrix arrives per instance in locations 4..7.
// Both scene shaders are compiled per variant of the material (SceneDefines):
// a software rasteriser runs every branch of a shader under a mask, so a
// program holds only the work its surfaces need.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
#if SKINNED
layout(location = 8) in vec4 aBoneIndex;
layout(location = 9) in vec4 aBoneWeight;
uniform mat4 uBones[32];       // world from mesh, per bone
#endif
uniform mat4 uViewProj;
#if BLADE_FADE
uniform vec3 uCamPos;
uniform float uBladeFade;      // metres where the last tufts have sunk
#endif
out vec3 vWorld;
out vec3 vNormal;
#if USE_UV
out vec2 vUv;
#endif
#if USE_VERTEX_COLOR
out vec4 vColor;
#endif
#if SHADOWS
uniform mat4 uLightViewProj;
out vec4 vShadow;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if SKINNED
  model = model * (uBones[int(aBoneIndex.x)] * aBoneWeight.x + uBones[int(aBoneIndex.y)] * aBoneWeight.y +
                   uBones[int(aBoneIndex.z)] * aBoneWeight.z + uBones[int(aBoneIndex.w)] * aBoneWeight.w);
#endif
  vec4 world = model * vec4(aPosition, 1.0);
#if BLADE_FADE
  // A tuft sinks over the last tenth of the reach before its own share of
  // it (aUv.x): its tips (aUv.y metres up) come down to the roots, and the
  // blades, flat, cover no pixel.
  float gone = aUv.x * uBladeFade;
  float standing = clamp((gone - distance(world.xyz, uCamPos)) / (0.1 * uBladeFade), 0.0, 1.0);
  world.y -= aUv.y * (1.0 - standing);
#endif
  // Inverse-transpose of a rotation-and-scale matrix: M * S^-2.
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
#if USE_UV
  vUv = aUv;
#endif
#if USE_VERTEX_COLOR
  vColor = aColor;
#endif
#if SHADOWS
  vShadow = uLightViewProj * world;
#endif
  gl_Position = uViewProj * world;
}
)";

// The base colour is uColor times the terrain blend, or times whichever of texture and vertex
// colour are switched on. Light is then an ambient mix by the normal's height plus the sun; the
// highlight is scaled by the shadowed sunLight, so full shadow removes it. Fog comes last and
// covers the highlight too. Points outside the shadow map count as lit. Terrain rock follows
// slope: a normal with y 0.68 has slope 0.32, halfway between 0.22 and 0.42, so rock gets weight
// 0.5.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
#if USE_UV
in vec2 vUv;
#endif
#if USE_VERTEX_COLOR
in vec4 vColor;
#endif
#if SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;     // depth units per metre of bias
#endif
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec2 uTexScale;
uniform float uSpecular;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform vec3 uSunDir;          // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
#if FOG
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, end in metres
#endif

#if SHADOWS
float ShadowFactor(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled bias: grazing light needs more.
  float bias = uShadowBias * (1.0 + 3.0 * (1.0 - clamp(dot(n, -uSunDir), 0.0, 1.0)));
  float z = p.z - bias;
#if SHADOW_TAPS == 4
  // Four filtered taps 1.5 texels apart: a soft edge.
  float o = uShadowTexel * 0.75;
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-o, o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), z)));
#else
  // One filtered tap: the map's bilinear compare softens the edge a texel.
  return texture(uShadowMap, vec3(p.xy, z));
#endif
}
#endif

#if SHADING == 2 && TERRAIN_PACKED
uniform vec3 uPalette[6];      // grass, dirt, rock: dark and light
vec4 TerrainColor(vec3 n) {
  vec3 k = texture(uTex0, vUv * uTexScale).rgb;  // grass, dirt, rock noise
  vec3 grass = mix(uPalette[0], uPalette[1], k.r) * (0.75 + 0.5 * vColor.g);
  vec3 dirt = mix(uPalette[2], uPalette[3], k.g);
  vec3 rock = mix(uPalette[4], uPalette[5], k.b);
  float slope = 1.0 - clamp(n.y, 0.0, 1.0);
  float rockWeight = smoothstep(0.22, 0.42, slope);
  float dirtWeight = smoothstep(0.15, 0.85, vColor.r);
  return vec4(mix(mix(grass, dirt, dirtWeight), rock, rockWeight), 1.0);
}
#elif SHADING == 2
vec4 TerrainColor(vec3 n) {
  vec2 uv = vUv * uTexScale;
  vec4 grass = texture(uTex0, uv);
  vec4 grassFar = texture(uTex0, uv * 0.11);
  grass.rgb *= 0.75 + 0.5 * grassFar.g;
  vec4 dirt = texture(uTex1, uv * 1.7);
  vec4 rock = texture(uTex2, uv * 0.6);
  float slope = 1.0 - clamp(n.y, 0.0, 1.0);
  float rockWeight = smoothstep(0.22, 0.42, slope);
  float dirtWeight = smoothstep(0.15, 0.85, vColor.r);
  return mix(mix(grass, dirt, dirtWeight), rock, rockWeight);
}
#endif

void main() {
  vec3 n = normalize(vNormal);
#if DOUBLE_SIDED
  // Two-sided surfaces are lit on the side the camera sees.
  if (!gl_FrontFacing && dot(n, uCamPos - vWorld) < 0.0) n = -n;
#endif
  vec4 base = uColor;
#if SHADING == 2
  base *= TerrainColor(n);
#else
#if USE_TEXTURE
  base *= texture(uTex0, vUv * uTexScale);
#endif
#if USE_VERTEX_COLOR
  base *= vColor;
#endif
#endif
  vec3 rgb = base.rgb;
#if SHADING != 1
  float sunLight = max(dot(n, -uSunDir), 0.0);
#if SHADOWS
  if (sunLight > 0.0) sunLight *= mix(1.0, ShadowFactor(n), uShadowStrength);
#endif
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  rgb = base.rgb * (ambient + uSunColor * sunLight);
#if SPECULAR
  vec3 h = normalize(-uSunDir + normalize(uCamPos - vWorld));
  rgb += uSunColor * uSpecular * pow(max(dot(n, h), 0.0), 48.0) * sunLight;
#endif
#endif
#if FOG
  // Per pixel: a large flat mesh has its corners far beyond the fog.
  float f = clamp((distance(vWorld, uCamPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  rgb = mix(rgb, uFogColor, f);
#endif
  fragColor = vec4(rgb, base.a);
}
)";

// Both stages of a scene program need the same text from here, or their inputs and outputs would
// not match. Each switch is written even when it is 0, because GLSL does not treat an undefined
// name in an #if as zero.
std::string SceneDefines(const SceneVariant& v) {
  const bool terrain = v.shading == 2;
  // TerrainColor reads vColor and vUv whatever the variant's flags say, so terrain forces both on.
  // There the vertex colour is not a tint: red weighs the dirt and, in the packed form, green
  // brightens the grass.
  const bool vertexColor = terrain || v.vertexColor;
  const bool uv = terrain || v.texture;
  std::string d;
  auto define = [&d](const char* name, int value) {
    d += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
  };
  define("SHADING", v.shading);
  define("USE_TEXTURE", v.texture && !terrain ? 1 : 0);
  // On terrain the texture flag picks the packed path: one noise texture coloured from uPalette
  // instead of three colour textures. Shading 2 with texture set gives USE_TEXTURE 0,
  // TERRAIN_PACKED 1 and USE_UV 1.
  define("TERRAIN_PACKED", v.texture && terrain ? 1 : 0);
  define("USE_UV", uv ? 1 : 0);
  define("USE_VERTEX_COLOR", vertexColor ? 1 : 0);
  define("SPECULAR", v.specular && v.shading == 0 ? 1 : 0);
  // Unlit surfaces (shading 1) never call ShadowFactor, so they also drop the light matrix and the
  // vShadow varying.
  define("SHADOWS", v.shadowTaps > 0 && v.shading != 1 ? 1 : 0);
  // Only the value 4 selects the four-tap filter; any other positive count takes the single tap.
  define("SHADOW_TAPS", v.shadowTaps);
  define("FOG", v.fog ? 1 : 0);
  define("DOUBLE_SIDED", v.doubleSided ? 1 : 0);
  // Bone indices must stay below 32, the size of uBones, and the weights must add up to 1, since
  // the shader does not normalise them.
  define("SKINNED", v.skinned ? 1 : 0);
  // Reads aUv as fade share and height, straight from the attribute, so it works with USE_UV 0.
  // With uBladeFade 50 and a share of 0.8 a tuft stands fully up to 35 m, is half sunk at 37.5 m
  // and flat from 40 m.
  define("BLADE_FADE", v.bladeFade ? 1 : 0);
  return d;
}

// Built twice: SKINNED 0 and 1.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
#if SKINNED
layout(location = 8) in vec4 aBoneIndex;
layout(location = 9) in vec4 aBoneWeight;
uniform mat4 uBones[32];
#endif
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if SKINNED
  model = model * (uBones[int(aBoneIndex.x)] * aBoneWeight.x + uBones[int(aBoneIndex.y)] * aBoneWeight.y +
                   uBones[int(aBoneIndex.z)] * aBoneWeight.z + uBones[int(aBoneIndex.w)] * aBoneWeight.w);
#endif
  gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written from gl_Position without any fragment output. Nothing is discarded, so a
// textured surface casts the shadow of its whole triangles.
const char* const kDepthFragment = R"(
void main() {}
)";

// One triangle covering the screen, from the vertex id alone.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn last, only where nothing else is
}
)";

// Unprojects the pixel to the far plane and subtracts the camera position to get the view ray, so
// uInvViewProj and uCamPos must come from the same view. uSunSize is compared with a cosine: a
// larger value makes a smaller disc. Below the horizon the ground colour is reached at a ray
// height of -0.2. Fog is mixed in after the sun, 85 percent at the horizon and none from a height
// of 0.18, so it veils a low sun.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform int uFogOn;
uniform vec3 uFogColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  float h = dir.y;
  vec3 sky = mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.6));
  if (h < 0.0) sky = mix(uHorizon, uGround, clamp(-h * 5.0, 0.0, 1.0));
  float c = dot(dir, -uSunDir);
  sky += uSunColor * (0.25 * pow(max(c, 0.0), 24.0) + 0.12 * pow(max(c, 0.0), 4.0));
  sky = mix(sky, vec3(1.0, 0.98, 0.9), smoothstep(uSunSize - 0.0004, uSunSize, c));
  if (uFogOn == 1) sky = mix(sky, uFogColor, (1.0 - smoothstep(0.0, 0.18, abs(h))) * 0.85);
  fragColor = vec4(sky, 1.0);
}
)";

// Positions in drawable pixels, origin top-left, y down.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode 2 takes coverage from the red channel and scales alpha alone: vertex alpha 0.8 with
// coverage 0.5 gives 0.4, with the colour unchanged. The output is therefore not premultiplied,
// and blending has to multiply by source alpha.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform int uMode;  // 0 colour, 1 RGBA image, 2 coverage (alpha) image
uniform sampler2D uImage;
void main() {
  vec4 c = vColor;
  if (uMode == 1) c *= texture(uImage, vUv);
  if (uMode == 2) c.a *= texture(uImage, vUv).r;
  fragColor = c;
}
)";

}  // namespace moto::gl_shaders
