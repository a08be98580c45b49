/*
 * Gives each newly constructed mesh its id and keeps the arrays of a mesh consistent with one
 * another. Bounds and normals are derived from the vertices and indices, so they have to be
 * recalculated after those change. Append does this for the bounds itself and then raises the
 * version.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace moto {

namespace {
std::atomic<std::uint64_t> gNextMeshId{1};
}

Mesh::Mesh() : id_(gNextMeshId++) {}

void Mesh::RecalculateBounds() {
  bounds = Bounds::Empty();
  for (const Vec3& v : vertices) bounds.Encapsulate(v);
  // Without vertices nothing has grown the Empty() start value, so the default Bounds replaces it.
  if (vertices.empty()) bounds = Bounds{};
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Clockwise winding in a left-handed frame: (b-a) x (c-a) points outwards.
    const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product is twice the triangle's area long, so adding it unnormalised lets large
    // triangles count for more.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // A vertex that no triangle uses, or whose normals cancel, would divide by zero.
    n = len > 1e-12f ? n / len : kUp;
  }
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
  const Mat4 normalMatrix = glm::transpose(glm::inverse(transform));
  const bool withColors = !colors.empty() || !other.colors.empty();
  // Vertices already present get default colours first, so the count still matches once coloured
  // ones follow.
  if (withColors && colors.empty()) colors.assign(vertices.size(), Color{});
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(Vec3(transform * Vec4(other.vertices[i], 1.0f)));
    normals.push_back(
        i < other.normals.size() ? glm::normalize(Vec3(normalMatrix * Vec4(other.normals[i], 0.0f))) : kUp);
    uv.push_back(i < other.uv.size() ? other.uv[i] : Vec2(0.0f));
    if (withColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color{});
  }
  for (std::uint32_t index : other.indices) indices.push_back(base + index);
  RecalculateBounds();
  MarkChanged();
}

bool Mesh::Validate(std::string* why) const {
  auto fail = [&](const char* text) {
    if (why) *why = name + ": " + text;
    return false;
  };
  const std::size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n) return fail("normal count differs from vertex count");
  if (!uv.empty() && uv.size() != n) return fail("uv count differs from vertex count");
  if (!colors.empty() && colors.size() != n) return fail("colour count differs from vertex count");
  if (!boneWeights.empty() && boneWeights.size() != n)
    return fail("bone weight count differs from vertex count");
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (std::uint32_t i : indices)
    if (i >= n) return fail("index out of range");
  return true;
}

}  // namespace moto
