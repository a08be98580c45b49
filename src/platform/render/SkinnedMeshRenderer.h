// A mesh bent by a list of bone transforms (the rider's body): each vertex
// follows up to four bones, weighted, from the mesh's bind poses. Once per
// rendered frame the CPU skins the positions (for the bounds that culling
// and `isVisible` use, windowed and headless alike); the GPU bends the
// drawn copy from the bone matrices, or, where it cannot (more bones than
// a shader takes), the CPU skins the normals too and sends the mesh.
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
  static constexpr std::size_t kMaxGpuBones = 32;  // the shaders' bone array

  std::shared_ptr<Mesh> sharedMesh;   // bind-pose mesh with boneWeights and bindposes
  std::vector<Ref<Transform>> bones;  // one per bind pose; a lost bone stays at its bind pose
  // Recomputes the deformed mesh (positions and normals) from the bones'
  // current world poses.
  void Skin();
  // The same positions, without normals: all the bounds need.
  void SkinPositions();
  // True when the GPU can bend the bind-pose mesh itself.
  bool GpuSkinnable() const;
  Bounds worldBounds() const override;
  const Mesh* drawMesh() const override { return gpuSkinning_ ? sharedMesh.get() : skinned_.get(); }
  Mat4 drawMatrix() const override { return Mat4(1.0f); }  // skinned vertices are in world space
  std::shared_ptr<const Mesh> drawMeshShared() const override;
  const std::vector<Mat4>* drawBones() const override { return gpuSkinning_ ? &skin_ : nullptr; }

 private:
  friend class RenderSystem;
  void Deform(bool normals);
  std::shared_ptr<Mesh> skinned_;
  std::vector<Mat4> skin_;  // per bone: world from mesh (bone pose times bind pose)
  bool gpuSkinning_ = false;
};

}  // namespace moto
