// A static mesh drawn with a material. The mesh sits on the same object in a
// MeshFilter, so several renderers may share one mesh.
#pragma once

#include <memory>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace moto {

class GameObject;

class MeshFilter final : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer final : public Renderer {
 public:
  Bounds worldBounds() const override;
  Bounds visibilityBounds() const override;
  const Mesh* drawMesh() const override;
  Mat4 drawMatrix() const override;
  std::shared_ptr<const Mesh> drawMeshShared() const override;

 private:
  MeshFilter* filter() const;
  mutable Ref<MeshFilter> filter_;  // found once; empty again if the filter goes
};

// Adds a MeshFilter and a MeshRenderer in one go (how scenes build props).
MeshRenderer& AddMeshRenderer(GameObject& object, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material);

}  // namespace moto
