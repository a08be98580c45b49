// Convex hull or triangle mesh shapes from a mesh; damaged meshes (indices
// out of range, too few points) give no shape and a log line.
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"

namespace moto {

// Turns a PhysicsMesh into a Bullet shape, either a hull around its points or its exact triangles,
// with the object's scale worked into each point. The triangle data is copied into members that
// Bullet goes on reading, so they are refilled only while a new shape is being made. Volume gives
// a rough figure from the same scaled points.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) {
  if (mesh.vertices.size() < 3) {
    Log::Warning(Str("physics: mesh collider on \"", gameObject().name(), "\" has too few points"));
    return nullptr;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update, so recalcLocalAabb does it once after the last point.
    for (const Vec3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    return hull;
  }
  if (mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) {
    Log::Warning(Str("physics: mesh collider on \"", gameObject().name(), "\" has no whole triangles"));
    return nullptr;
  }
  scaledVertices_.clear();
  for (const Vec3& v : mesh.vertices) {
    const Vec3 s = v * scale;
    scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
  }
  triangles_.clear();
  for (std::uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) {
      Log::Warning(Str("physics: mesh collider on \"", gameObject().name(), "\" has an index out of range"));
      return nullptr;
    }
    triangles_.push_back(static_cast<int>(i));
  }
  // Strides are in bytes: 12 from one triangle or vertex to the next with 4-byte ints and floats.
  // Both vectors are full by now, since a later push could move the data these pointers name.
  triangleArray_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangles_.size() / 3), triangles_.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(mesh.vertices.size()), scaledVertices_.data(), 3 * static_cast<int>(sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(triangleArray_.get(), true);
}

// The bounding box's volume: only shares mass among a body's shapes.
float MeshCollider::Volume(const Vec3& scale) const {
  if (mesh.vertices.empty()) return 0.0f;
  // Starts inside out, so the first point sets both corners. A flat mesh comes out as zero.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& v : mesh.vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  const Vec3 s = hi - lo;
  return s.x * s.y * s.z;
}

}  // namespace moto
