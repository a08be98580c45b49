// Triangle meshes as the game builds them in code: positions, normals,
// texture coordinates, vertex colours, 32-bit indices, and for skinned
// meshes up to four bone weights per vertex with the bind poses.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/MathTypes.h"
#include "platform/render/Bounds.h"

namespace moto {

struct BoneWeight {
  std::array<int, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{1.0f, 0.0f, 0.0f, 0.0f};  // sums to 1
};

class Mesh {
 public:
  Mesh();
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;            // empty or one per vertex
  std::vector<Vec2> uv;                 // empty or one per vertex
  std::vector<Color> colors;            // empty (white) or one per vertex
  std::vector<std::uint32_t> indices;   // triangles, clockwise seen from the front (left-handed)
  std::vector<BoneWeight> boneWeights;  // skinned meshes: one per vertex
  std::vector<Mat4> bindposes;          // skinned meshes: bone space from mesh space, per bone
  Bounds bounds;
  // A coarser stand-in, drawn beyond `lodDistance` metres from the camera
  // and always in the shadow map (where its detail would not show).
  std::shared_ptr<const Mesh> lod;
  float lodDistance = 0.0f;

  // Unique for the life of the process: the GPU cache keys on it.
  std::uint64_t id() const { return id_; }
  // Incremented by whoever changes the arrays, so the GPU copy is refreshed.
  std::uint64_t version = 1;
  void MarkChanged() { ++version; }

  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  // Appends another mesh's triangles (its vertices moved by `transform`).
  void Append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
  // False (and why) when the arrays disagree or an index is out of range.
  bool Validate(std::string* why = nullptr) const;
  std::size_t triangleCount() const { return indices.size() / 3; }

 private:
  std::uint64_t id_;
};

}  // namespace moto
