// The OpenGL 3.3 core / OpenGL ES 3.0 backend: GPU copies of meshes and
// textures (refreshed by version, dropped when unused), the sun's shadow
// map, optional multisampled scene target, instanced batches of equal
// mesh and material, the sky, and the 2D overlay on top.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/render/GlShaders.h"
#include "platform/render/RenderBackend.h"

namespace moto {

class Window;
class Texture;

class GlBackend final : public RenderBackend {
 public:
  explicit GlBackend(Window& window);
  ~GlBackend() override;
  // False and why when a shader does not compile on this context.
  bool Init(std::string* error);
  // Builds (once) the scene program of one material variant; false and why
  // when this context does not take it.
  bool BuildSceneVariant(const gl_shaders::SceneVariant& variant, std::string* error);

  void BeginFrame(const FrameSetup& frame) override;
  void DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) override;
  void DrawOverlay(const OverlayDrawList& overlay) override;
  Image ReadPixels() override;
  void Present() override;
  RenderStats stats() const override { return stats_; }
  bool SupportsGpuSkinning() const override { return true; }

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Programs;
  struct SceneProgram;
  const GpuMesh& UploadMesh(const Mesh& mesh);
  unsigned TextureFor(const Texture* texture);
  unsigned OverlayTexture(const std::shared_ptr<const OverlayImage>& image);
  void DrawShadowMap();
  void DrawSky(const ViewSetup& view);
  SceneProgram& SceneProgramFor(const gl_shaders::SceneVariant& variant);
  void SetViewUniforms(SceneProgram& program);
  bool SetMaterial(const Material& material, bool receiveShadows, bool skinned);
  void DrawBatches(const std::vector<DrawItem>& items, bool depthOnly);
  void EnsureSceneTarget();
  void ResolveSceneTarget();
  void EvictUnused();
  void SwapIfPending();

  Window& window_;
  std::unique_ptr<Programs> programs_;
  std::map<std::uint64_t, GpuMesh> meshes_;
  std::map<std::uint64_t, GpuTexture> textures_;
  std::map<const OverlayImage*, GpuTexture> overlayTextures_;
  FrameSetup frame_;
  RenderStats stats_;
  ViewSetup view_;               // the view being drawn
  std::uint64_t viewStamp_ = 0;  // counts views, so each program's view uniforms are set once per view
  int boneUniform_ = -1;         // uBones of the bound program, when it skins
  std::string sceneError_;       // why the last scene variant did not build
  Mat4 viewProjection_{1.0f};    // the view being drawn, for the fragment estimate
  std::array<int, 2> viewportSize_{1, 1};
  std::uint64_t frameNumber_ = 0;
  unsigned emptyVao_ = 0, instanceBuffer_ = 0, whiteTexture_ = 0;
  unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;  // single-sample RGBA8 step of the resolve
  int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
  int sceneWidth_ = 1, sceneHeight_ = 1;  // the 3D scene's pixels: the window's times the render scale
  bool msaaBroken_ = false;
  bool scaleBroken_ = false;
  bool sceneResolved_ = false;
  bool reportedGlError_ = false;
  bool swapPending_ = false;  // the last presented frame goes to the window when the next begins
};

}  // namespace moto
