// The narrow interface between the scene walk (RenderSystem: cameras,
// culling, visibility, batching order) and a graphics API. The OpenGL /
// OpenGL ES backend is the only real one; headless runs have none.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Overlay.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"

namespace moto {

class Mesh;
struct Material;

// Which part of a view an item belongs to; drawn in this order.
enum class DrawOrder : std::uint8_t { Objects, Ground, Detail };

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model{1.0f};
  bool receiveShadows = true;
  DrawOrder order = DrawOrder::Objects;
  float distance = 0.0f;          // metres from the camera to the nearest point (ground and detail)
  double estimatedPixels = -1.0;  // screen pixels it covers, when known beforehand (merged meshes)
  const std::vector<Mat4>* bones = nullptr;  // skin matrices: the GPU bends the mesh by its bone weights
};

struct ViewSetup {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  std::array<int, 4> viewport{0, 0, 1, 1};  // pixels: x, y from the bottom-left, width, height
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background;
};

struct FrameSetup {
  int width = 1;  // drawable pixels
  int height = 1;
  int antiAliasing = 0;
  float renderScale = 1.0f;  // the 3D scene's share of the window's pixels per side (0.5..1)
  Environment environment;
  bool hasSun = false;
  Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  Color sunColor;                        // times intensity
  // Shadows: off when resolution is 0.
  int shadowResolution = 0;
  int shadowTaps = 4;  // filtered shadow-map taps per pixel: 1 or 4
  float shadowStrength = 0.0f;
  float shadowBiasDepth = 0.0f;  // the sun's bias plus a texel, in shadow-map depth units
  Mat4 lightViewProjection{1.0f};
  std::vector<DrawItem> shadowCasters;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Starts a frame and draws the shadow map from `frame.shadowCasters`.
  virtual void BeginFrame(const FrameSetup& frame) = 0;
  // Draws one camera's opaque items (the order given is kept per batch).
  virtual void DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) = 0;
  // After the last camera: the 2D overlay, in screen pixels.
  virtual void DrawOverlay(const OverlayDrawList& overlay) = 0;
  // The finished frame, before it is presented.
  virtual Image ReadPixels() = 0;
  // Hands the frame over to be shown; it may reach the window only when the
  // next frame begins.
  virtual void Present() = 0;
  virtual RenderStats stats() const = 0;
  // True when DrawItem::bones are honoured (skinning in the vertex shader).
  virtual bool SupportsGpuSkinning() const { return false; }
};

}  // namespace moto
