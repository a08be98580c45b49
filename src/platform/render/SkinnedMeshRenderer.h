// A mesh bent by a list of bone transforms (the rider's body): each vertex
// follows up to four bones, weighted, from the mesh's bind poses. Skinning
// runs on the CPU once per rendered frame into a world-space copy.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace moto {

class Transform;

class SkinnedMeshRenderer final : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;   // bind-pose mesh with boneWeights and bindposes
  std::vector<Ref<Transform>> bones;  // one per bind pose; a lost bone stays at its bind pose
  // Recomputes the deformed mesh from the bones' current world poses.
  void Skin();
  Bounds worldBounds() const override;
  const Mesh* drawMesh() const override { return skinned_.get(); }
  Mat4 drawMatrix() const override { return Mat4(1.0f); }  // skinned vertices are in world space
  std::shared_ptr<const Mesh> drawMeshShared() const override { return skinned_; }

 private:
  std::shared_ptr<Mesh> skinned_;
};

}  // namespace moto
