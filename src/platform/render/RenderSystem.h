// The renderer as an engine system: once per frame (after the UI filled the
// overlay) it keeps every camera's view volume for `Renderer::isVisible`
// (the same test at any window size and quality, headless or not); then,
// with a backend, it walks the cameras in depth order, culls every renderer
// and terrain chunk against each camera's drawn view volume, fits the sun's
// shadow map to the main camera, and hands the result to the graphics
// backend. Without a backend (headless) it does nothing more.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DynamicBatcher.h"
#include "platform/render/Frustum.h"
#include "platform/render/Image.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderBackend.h"

namespace moto {

class Renderer;
class Mesh;
class Terrain;
class Light;

// What the player may trade for speed, whatever the quality level.
struct DisplaySettings {
  float renderScale = 1.0f;  // 0.5..1 of the window's pixels per side for the 3D scene; the UI stays sharp
  int frameRateCap = 0;      // frames per second at most (the renderer waits out the rest); 0 = none
};

// The preference keys that keep them (a float and an int).
inline constexpr const char* kRenderScalePref = "renderScale";
inline constexpr const char* kFrameRateCapPref = "fpsCap";
// An int: 1 shows the frame-time counter in a corner of every screen.
inline constexpr const char* kFrameTimeCounterPref = "frameTimeCounter";

class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;

  void Render() override;
  void EndFrame() override;

  // False: frames run without drawing or presenting (a watched replay
  // seeking ahead); what each camera sees is still worked out.
  bool drawing = true;

  // The width over height of every camera's view as game logic sees it:
  // the race's 16:10 letterboxed view and the headless 16:9 screen fit
  // inside it.
  static constexpr float kVisibilityAspect = 16.0f / 9.0f;

  static RenderSystem* Of(Engine& engine) { return engine.GetSystem<RenderSystem>(); }
  bool headless() const { return !backend_; }
  QualitySettings& quality() { return quality_; }
  DisplaySettings& display() { return display_; }
  // Reads the display settings from the preferences (done at creation;
  // again after a settings page changed them). Out-of-range values are
  // brought into range.
  void ApplyDisplayPrefs();
  // Keeps the next finished frame (before it is shown) for TakeCapture().
  void RequestCapture() { captureRequested_ = true; }
  Image TakeCapture() { return std::move(capture_); }
  // Last frame: what was drawn (all 0 headless) and the main thread's CPU
  // time inside the backend.
  RenderStats stats() const;
  // Renderers that some camera sees (isVisible), counted when asked.
  int visibleRenderers() const;

 private:
  friend class Renderer;
  struct Scene;
  struct Drawn;
  struct VisibilityView {
    Frustum frustum;
    std::uint32_t cullingMask;
  };
  void Gather(Scene& scene);
  void UpdateVisibility();
  bool Sees(const Renderer& r) const;
  FrameSetup MakeFrame(const Scene& scene, const Camera* shadowCamera);
  void FitShadow(FrameSetup& frame, const Scene& scene, const Camera& camera);
  struct ShadowReach;
  ShadowReach ReachOfShadows(const Scene& scene, const Camera& camera, float far, const Vec3& sun) const;
  void DrawCamera(Scene& scene, Camera& camera, std::size_t cameraIndex);
  void AddTerrain(Terrain& terrain, const Frustum& frustum, const Vec3& eye);
  ViewSetup MakeView(const Camera& camera, float farPlane) const;
  void PaceFrame();
  static const Mesh* LevelOfDetail(const Mesh* mesh, bool skinned, float distance);

  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  QualitySettings quality_;
  DisplaySettings display_;
  std::chrono::steady_clock::time_point nextFrameDue_{};  // the frame-rate cap's pace
  bool captureRequested_ = false;
  Image capture_;
  std::vector<VisibilityView> views_;  // the last rendered frame's, for isVisible
  double backendCpu_ = 0.0;            // s of this thread's CPU inside the backend, this frame
  std::vector<DrawItem> items_;        // reused between cameras and frames
  std::unique_ptr<Scene> scene_;       // reused between frames
  // One per pass, so each merged mesh keeps its GPU copy between frames.
  DynamicBatcher shadowBatcher_;
  std::vector<DynamicBatcher> viewBatchers_;
};

}  // namespace moto
