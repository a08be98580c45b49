// A mesh collider: a convex hull of the mesh's points (can move with a body)
// or the exact triangles (static scenery only: track props, rocks, bridges).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace moto {

struct PhysicsMesh {
  std::vector<Vec3> vertices;          // object space, metres
  std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  PhysicsMesh mesh;
  bool convex = false;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;

 private:
  // Bullet reads the triangles in place: they live as long as the shape.
  std::vector<float> scaledVertices_;
  std::vector<int> triangles_;
  std::unique_ptr<btTriangleIndexVertexArray> triangleArray_;
};

}  // namespace moto
