/*
 * Supplies a renderer with the mesh held by the MeshFilter on its own object. Mesh and matrix are
 * read afresh on each call, so a swapped mesh or a moved transform shows at once.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace moto {

Bounds MeshRenderer::worldBounds() const {
  const Mesh* mesh = drawMesh();
  // With no mesh the box is a single point at the object's position, while visibilityBounds()
  // gives an empty box, which RenderSystem::Sees counts as unseen.
  if (!mesh) return Bounds{transform().position(), transform().position()};
  return mesh->bounds.Transformed(drawMatrix());
}

Bounds MeshRenderer::visibilityBounds() const {
  const Mesh* mesh = drawMesh();
  if (!mesh || mesh->triangleCount() == 0) return Bounds::Empty();
  return mesh->bounds.Transformed(drawMatrix());
}

MeshFilter* MeshRenderer::filter() const {
  MeshFilter* f = filter_.get();
  if (!f || f->destroyPending()) {
    f = GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f;
}

const Mesh* MeshRenderer::drawMesh() const {
  const MeshFilter* f = filter();
  return f ? f->mesh.get() : nullptr;
}

Mat4 MeshRenderer::drawMatrix() const { return transform().localToWorldMatrix(); }

std::shared_ptr<const Mesh> MeshRenderer::drawMeshShared() const {
  const MeshFilter* f = filter();
  return f ? f->mesh : nullptr;
}

MeshRenderer& AddMeshRenderer(GameObject& object, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material) {
  // An existing filter is reused, so its mesh is replaced for any renderer already reading it.
  MeshFilter* filter = object.GetComponent<MeshFilter>();
  if (!filter) filter = &object.AddComponent<MeshFilter>();
  filter->mesh = std::move(mesh);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.material = std::move(material);
  return renderer;
}

}  // namespace moto
