#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"

namespace moto {

void SkinnedMeshRenderer::Skin() { Deform(true); }

void SkinnedMeshRenderer::SkinPositions() { Deform(false); }

bool SkinnedMeshRenderer::GpuSkinnable() const {
  return sharedMesh && !sharedMesh->bindposes.empty() && sharedMesh->bindposes.size() <= kMaxGpuBones &&
         sharedMesh->boneWeights.size() == sharedMesh->vertices.size();
}

const Mesh* SkinnedMeshRenderer::coarseMesh() {
  if (!sharedMesh || coarseDistance <= 0.0f || coarseCell <= 0.0f) return nullptr;
  if (!coarse_ || coarseOf_ != sharedMesh->id() || coarseVersion_ != sharedMesh->version ||
      coarseCellOf_ != coarseCell) {
    coarse_ = MeshBuilder::Clustered(*sharedMesh, coarseCell);
    // Twice as far, cells twice as large: the same few pixels a cell. The
    // shadow map takes it too (a texel is 8-14 cm).
    std::shared_ptr<Mesh> coarser = MeshBuilder::Clustered(*sharedMesh, coarseCell * 2.0f);
    if (coarser->triangleCount() > 0 && coarser->triangleCount() < coarse_->triangleCount()) {
      coarse_->lod = std::move(coarser);
    }
    coarseOf_ = sharedMesh->id();
    coarseVersion_ = sharedMesh->version;
    coarseCellOf_ = coarseCell;
  }
  if (coarse_->lod) coarse_->lodDistance = coarseDistance * 2.0f;
  return coarse_->triangleCount() > 0 ? coarse_.get() : nullptr;
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::drawMeshShared() const {
  if (gpuSkinning_) return sharedMesh;
  return skinned_;
}

// Skin matrix per bone: world from bone, times bone from mesh (bind pose).
// A missing bone keeps the mesh rigidly on this object.
void SkinnedMeshRenderer::CompletePose() const {
  if (BonePoser* p = poser()) p->CompleteBonePose();
}

void SkinnedMeshRenderer::Pose() {
  CompletePose();
  if (!sharedMesh) {
    skin_.clear();
    return;
  }
  const Mesh& src = *sharedMesh;
  skin_.assign(src.bindposes.size(), transform().localToWorldMatrix());
  for (std::size_t b = 0; b < skin_.size() && b < bones.size(); ++b)
    if (const Transform* bone = bones[b].get()) skin_[b] = bone->localToWorldMatrix() * src.bindposes[b];
}

void SkinnedMeshRenderer::Deform(bool normals) {
  if (!sharedMesh) {
    skinned_.reset();
    return;
  }
  const Mesh& src = *sharedMesh;
  const Mat4 objectToWorld = transform().localToWorldMatrix();
  Pose();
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

namespace {

// The box of a sphere of `radius` round the origin of `m` after m's linear
// part: along each world axis the sphere reaches |row| * radius.
void EncapsulateReach(Bounds& box, const Mat4& m, float radius) {
  const Vec3 centre(m[3]);
  Vec3 half;
  for (int row = 0; row < 3; ++row) half[row] = glm::length(Vec3(m[0][row], m[1][row], m[2][row])) * radius;
  box.Encapsulate(centre - half);
  box.Encapsulate(centre + half);
}

}  // namespace

// The same bone choice as Skin(): weights above 0, indices clamped, a
// lost bone leaving its vertices on this object.
const SkinnedMeshRenderer::Reach& SkinnedMeshRenderer::reach() const {
  const Mesh& src = *sharedMesh;
  if (reach_.mesh == &src && reach_.meshId == src.id() && reach_.version == src.version) return reach_;
  reach_ = Reach{&src,
                 src.id(),
                 src.version,
                 std::vector<float>(src.bindposes.size(), -1.0f),
                 std::vector<float>(src.bindposes.size(), -1.0f),
                 -1.0f};
  const std::size_t bones = reach_.bone.size();
  for (std::size_t i = 0; i < src.vertices.size(); ++i) {
    const Vec3 v = src.vertices[i];
    if (i >= src.boneWeights.size() || bones == 0) {
      reach_.object = std::max(reach_.object, glm::length(v));
      continue;
    }
    const BoneWeight& w = src.boneWeights[i];
    for (int k = 0; k < 4; ++k) {
      if (w.weight[k] <= 0.0f) continue;
      const std::size_t b = std::clamp<std::size_t>(w.boneIndex[k], 0, bones - 1);
      reach_.bone[b] = std::max(reach_.bone[b], glm::length(Vec3(src.bindposes[b] * Vec4(v, 1.0f))));
      reach_.lostBone[b] = std::max(reach_.lostBone[b], glm::length(v));
    }
  }
  for (const float r : reach_.bone) reach_.farthest = std::max(reach_.farthest, r);
  return reach_;
}

Bounds SkinnedMeshRenderer::visibilityBounds() const {
  if (!sharedMesh || sharedMesh->triangleCount() == 0) return Bounds::Empty();
  CompletePose();
  const Reach& r = reach();
  const Mat4 objectToWorld = transform().localToWorldMatrix();
  Bounds box = Bounds::Empty();
  if (r.object >= 0.0f) EncapsulateReach(box, objectToWorld, r.object);
  for (std::size_t b = 0; b < r.bone.size(); ++b) {
    if (r.bone[b] < 0.0f) continue;
    const Transform* bone = b < bones.size() ? bones[b].get() : nullptr;
    if (bone)
      EncapsulateReach(box, bone->localToWorldMatrix(), r.bone[b]);
    else
      EncapsulateReach(box, objectToWorld, r.lostBone[b]);
  }
  return box;
}

// Each bone's box in visibilityBounds() is its origin give or take its
// reach times the length of each row of its matrix; a bone's rows are as
// long as frame's (its rotations keep lengths, its scale is frame's), and
// its origin is within radius of frame's, so frame's box of radius plus the
// farthest reach holds them all.
bool SkinnedMeshRenderer::ConservativeBounds(Bounds& box) const {
  const BonePoser* p = poser();
  if (!p || !sharedMesh || sharedMesh->triangleCount() == 0) return false;
  Mat4 frame;
  float radius = 0.0f;
  if (!p->BoneReach(frame, radius)) return false;
  const Reach& r = reach();
  for (std::size_t b = 0; b < r.bone.size(); ++b)
    if (r.bone[b] >= 0.0f && !(b < bones.size() && bones[b].get())) return false;  // a lost bone
  box = Bounds::Empty();
  if (r.farthest >= 0.0f) EncapsulateReach(box, frame, radius + r.farthest);
  if (r.object >= 0.0f) EncapsulateReach(box, transform().localToWorldMatrix(), r.object);
  if (box.IsEmpty()) return false;
  // Rounding: the bones' matrices are products the frame's is not.
  const Vec3 far = glm::max(glm::abs(box.min), glm::abs(box.max));
  const float slack =
      0.005f + 1e-5f * std::max(far.x, std::max(far.y, far.z)) + 1e-4f * (radius + r.farthest);
  box.min -= Vec3(slack);
  box.max += Vec3(slack);
  return true;
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  if (skinned_ && !gpuSkinning_) return skinned_->bounds;
  const Bounds reach = visibilityBounds();
  if (!reach.IsEmpty()) return reach;
  return Bounds{transform().position(), transform().position()};
}

}  // namespace moto
