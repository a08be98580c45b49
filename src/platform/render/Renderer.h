// What makes an object visible: the common part of mesh and skinned-mesh
// renderers. Disabling it hides the object (the bike blinks this way after a
// restart); `isVisible` tells the game whether any camera drew it last frame.
#pragma once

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

  // True when some camera's view volume held this renderer's bounds in the
  // last rendered frame (windowed or headless: the same CPU test).
  bool isVisible() const { return visible_; }
  // Box around what is drawn, in world space.
  virtual Bounds worldBounds() const = 0;
  // The triangles to draw and their world matrix; nullptr draws nothing.
  virtual const Mesh* drawMesh() const = 0;
  virtual Mat4 drawMatrix() const = 0;
  // Keeps the drawn mesh alive while a frame refers to it.
  virtual std::shared_ptr<const Mesh> drawMeshShared() const = 0;
  // Skin matrices (world from mesh, per bone) when the GPU bends drawMesh()
  // by its bone weights; nullptr for a mesh drawn as it is.
  virtual const std::vector<Mat4>* drawBones() const { return nullptr; }

 private:
  friend class RenderSystem;
  bool visible_ = false;
};

}  // namespace moto
