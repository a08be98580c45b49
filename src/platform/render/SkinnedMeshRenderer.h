// A mesh bent by a list of bone transforms (the rider's body): each vertex
// follows up to four bones, weighted, from the mesh's bind poses. The GPU
// bends the drawn copy from the bone matrices, or, where it cannot (more
// bones than a shader takes), the CPU skins it once per drawn frame. What
// game logic asks of it (is it in view?) and what culling needs come from
// the bones alone, headless and windowed alike: nothing is skinned for them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace moto {

class Transform;

// What poses a skinned mesh's bones (the rider's animator, through the
// rider), for the mesh to ask before it reads them.
class BonePoser {
 public:
  virtual ~BonePoser() = default;
  // Finishes a pose left to be done when the bones are first read.
  virtual void CompleteBonePose() = 0;
  // Every bone's origin within `radius` of `frame`'s origin (radius in
  // frame's units; frame a world matrix without shear), the bones' own
  // scale being frame's; false when the poser cannot say (a ragdoll).
  virtual bool BoneReach(Mat4& frame, float& radius) const = 0;
};

class SkinnedMeshRenderer final : public Renderer {
 public:
  static constexpr std::size_t kMaxGpuBones = 32;  // the shaders' bone array

  std::shared_ptr<Mesh> sharedMesh;   // bind-pose mesh with boneWeights and bindposes
  std::vector<Ref<Transform>> bones;  // one per bind pose; a lost bone stays at its bind pose
  // Beyond this many metres from the camera (and always in the shadow map)
  // the GPU bends a coarser copy: the mesh's vertices merged per bone on a
  // grid of `coarseCell` metres (MeshBuilder::Clustered); beyond twice the
  // distance one of cells twice as large, its `lod`. 0 keeps the full mesh
  // everywhere. Drawing only: visibility and bounds take the full mesh.
  float coarseDistance = 15.0f;
  float coarseCell = 0.08f;  // a rider's limbs and helmet to a few sides; 3 pixels at 15 m in 720p
  // The bones' poser, owned by `owner` (a component: the mesh forgets the
  // poser when it goes).
  void SetBonePoser(Component& owner, BonePoser& poser) {
    poserOwner_ = &owner;
    poser_ = &poser;
  }
  // Recomputes the deformed mesh (positions and normals) from the bones'
  // current world poses.
  void Skin();
  // The same positions, without normals: all the bounds need.
  void SkinPositions();
  // The bones' skin matrices alone, for the GPU to bend the bind-pose mesh
  // with (no vertex is moved here).
  void Pose();
  // True when the GPU can bend the bind-pose mesh itself.
  bool GpuSkinnable() const;
  // The coarser copy of the bind-pose mesh (made when first asked for, again
  // when the mesh changes); nullptr when coarseDistance is 0.
  const Mesh* coarseMesh();
  // The skinned copy's box where the CPU skins it; else visibilityBounds().
  Bounds worldBounds() const override;
  // The box round every bone's reach: each vertex is a weighted blend of
  // its bones' rigid moves of its bind-space offset, so it lies within the
  // box of the spheres round the bones, each as wide as the farthest vertex
  // that bone moves. Needs no skinning, and is never smaller than the
  // skinned mesh.
  Bounds visibilityBounds() const override;
  // With a poser that bounds its bones: the box of the poser's sphere grown
  // by the farthest any bone's vertices reach (and the vertices that follow
  // this object), a few millimetres more for rounding.
  bool ConservativeBounds(Bounds& box) const override;
  const Mesh* drawMesh() const override { return gpuSkinning_ ? sharedMesh.get() : skinned_.get(); }
  Mat4 drawMatrix() const override { return Mat4(1.0f); }  // skinned vertices are in world space
  std::shared_ptr<const Mesh> drawMeshShared() const override;
  const std::vector<Mat4>* drawBones() const override { return gpuSkinning_ ? &skin_ : nullptr; }

 private:
  friend class RenderSystem;
  void Deform(bool normals);
  // The poser's pending pose finished, before the bones are read.
  void CompletePose() const;
  BonePoser* poser() const { return poserOwner_.get() ? poser_ : nullptr; }
  Ref<Component> poserOwner_;
  BonePoser* poser_ = nullptr;
  std::shared_ptr<Mesh> skinned_;
  std::shared_ptr<Mesh> coarse_;
  std::uint64_t coarseOf_ = 0, coarseVersion_ = 0;  // the mesh id and version it was made from
  float coarseCellOf_ = 0.0f;
  std::vector<Mat4> skin_;  // per bone: world from mesh (bone pose times bind pose)
  bool gpuSkinning_ = false;
  // How far from its bone (in bone space) the vertices of each bone reach,
  // and how far from this object the vertices that follow it reach: found
  // once per mesh version.
  struct Reach {
    const Mesh* mesh = nullptr;
    std::uint64_t meshId = 0, version = 0;
    std::vector<float> bone;      // from the bone, in bone space; < 0: the bone moves no vertex
    std::vector<float> lostBone;  // the same vertices from this object, should the bone be lost
    float object = -1.0f;         // unweighted vertices from this object; < 0: none
    float farthest = -1.0f;       // the most of `bone`
  };
  const Reach& reach() const;
  mutable Reach reach_;
};

}  // namespace moto
