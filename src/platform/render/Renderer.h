// What makes an object visible: the common part of mesh and skinned-mesh
// renderers. Disabling it hides the object (the bike blinks this way after a
// restart); `isVisible` tells the game whether any camera sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace moto {

class Mesh;

enum class ShadowCastingMode { Off, On, ShadowsOnly };

class Renderer : public Behaviour {
 public:
  std::shared_ptr<Material> material;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

  // True when some camera's view volume holds this renderer's visibility
  // bounds: the cameras as the last rendered frame left them, the renderer
  // where it is when first asked in a frame (the answer holds for the rest
  // of the frame, so its Update and LateUpdate agree).
  // Game logic reads it (a computer rider out of view is not animated), so
  // it is the same test headless and windowed, at every quality level and
  // window size: each camera's own far plane at a fixed aspect
  // (RenderSystem::kVisibilityAspect), never the drawn frustum.
  bool isVisible() const;
  // Box around what is drawn, in world space.
  virtual Bounds worldBounds() const = 0;
  // A box that holds whatever the renderer can draw in its current pose,
  // found without drawing (a skinned mesh is not skinned for it); empty
  // when there is nothing to draw.
  virtual Bounds visibilityBounds() const = 0;
  // A box surely holding visibilityBounds(), found without reading what
  // that reads (a skinned mesh's bones), for the in-view test to settle
  // most answers with; false when there is none.
  virtual bool ConservativeBounds(Bounds& /*box*/) const { return false; }
  // The triangles to draw and their world matrix; nullptr draws nothing.
  virtual const Mesh* drawMesh() const = 0;
  virtual Mat4 drawMatrix() const = 0;
  // Keeps the drawn mesh alive while a frame refers to it.
  virtual std::shared_ptr<const Mesh> drawMeshShared() const = 0;
  // Skin matrices (world from mesh, per bone) when the GPU bends drawMesh()
  // by its bone weights; nullptr for a mesh drawn as it is.
  virtual const std::vector<Mat4>* drawBones() const { return nullptr; }

 private:
  mutable std::int64_t visibleFrame_ = -1;  // the frame visible_ was found in
  mutable bool visible_ = false;
};

}  // namespace moto
