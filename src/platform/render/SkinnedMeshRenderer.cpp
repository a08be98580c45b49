#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/Transform.h"

namespace moto {

void SkinnedMeshRenderer::Skin() { Deform(true); }

void SkinnedMeshRenderer::SkinPositions() { Deform(false); }

bool SkinnedMeshRenderer::GpuSkinnable() const {
  return sharedMesh && !sharedMesh->bindposes.empty() && sharedMesh->bindposes.size() <= kMaxGpuBones &&
         sharedMesh->boneWeights.size() == sharedMesh->vertices.size();
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::drawMeshShared() const {
  if (gpuSkinning_) return sharedMesh;
  return skinned_;
}

void SkinnedMeshRenderer::Deform(bool normals) {
  if (!sharedMesh) {
    skinned_.reset();
    return;
  }
  const Mesh& src = *sharedMesh;
  const Mat4 objectToWorld = transform().localToWorldMatrix();
  // Skin matrix per bone: world from bone, times bone from mesh (bind pose).
  // A missing bone keeps the mesh rigidly on this object.
  skin_.assign(src.bindposes.size(), objectToWorld);
  for (std::size_t b = 0; b < skin_.size() && b < bones.size(); ++b)
    if (const Transform* bone = bones[b].get()) skin_[b] = bone->localToWorldMatrix() * src.bindposes[b];
  if (!skinned_) skinned_ = std::make_shared<Mesh>();
  Mesh& dst = *skinned_;
  dst.name = src.name + " (skinned)";
  dst.vertices.resize(src.vertices.size());
  if (normals) {
    dst.normals.resize(src.vertices.size());
    dst.uv = src.uv;
    dst.colors = src.colors;
  }
  if (dst.indices.size() != src.indices.size()) dst.indices = src.indices;
  for (std::size_t i = 0; i < src.vertices.size(); ++i) {
    Mat4 m(0.0f);
    if (i < src.boneWeights.size() && !skin_.empty()) {
      const BoneWeight& w = src.boneWeights[i];
      for (int k = 0; k < 4; ++k)
        if (w.weight[k] > 0.0f)
          m += skin_[std::clamp<std::size_t>(w.boneIndex[k], 0, skin_.size() - 1)] * w.weight[k];
    } else {
      m = objectToWorld;
    }
    dst.vertices[i] = Vec3(m * Vec4(src.vertices[i], 1.0f));
    if (!normals) continue;
    const Vec3 n = i < src.normals.size() ? Vec3(m * Vec4(src.normals[i], 0.0f)) : kUp;
    dst.normals[i] = glm::length(n) > 1e-9f ? glm::normalize(n) : kUp;
  }
  dst.RecalculateBounds();
  // A positions-only copy is never drawn; it changes only for the bounds.
  if (normals) dst.MarkChanged();
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  if (skinned_) return skinned_->bounds;
  if (sharedMesh) return sharedMesh->bounds.Transformed(transform().localToWorldMatrix());
  return Bounds{transform().position(), transform().position()};
}

}  // namespace moto
