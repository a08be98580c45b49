// Merges the small, one-off meshes of a view (the parts of the bikes: frame,
// tank, forks, levers, each its own mesh and colour) into one mesh per kind
// of surface and up to kMaxParts parts, so they cost a few draws instead of
// dozens. Their colours move into the vertices; each part keeps its own
// vertices and is moved on the GPU by its matrix, passed as a bone, so the
// merged mesh stays as it is (and on the GPU) while the same parts are
// drawn, however they move. Meshes drawn several times (fences, trees) stay
// with instancing, which already draws them in one call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"

namespace moto {

class DynamicBatcher {
 public:
  static constexpr std::size_t kMaxVertices = 600;  // larger meshes are drawn as they are
  static constexpr int kInstancedFrom = 4;          // a mesh in this many items stays instanced
  static constexpr std::size_t kMaxParts = 32;      // the shaders' bone matrices

  // Replaces the batchable items among `items` (the Objects part) by one
  // item per group, appended at the end of the Objects. `depthOnly` (the
  // shadow map) groups every batchable item together. `viewProjection`,
  // when given, fills each merged item's fragment estimate from its parts.
  void Batch(std::vector<DrawItem>& items, bool depthOnly, const Mat4* viewProjection = nullptr,
             int viewportWidth = 0, int viewportHeight = 0);

 private:
  // What a part of a merged mesh was made from: the mesh (and its version)
  // and the colour it took from its material.
  struct Part {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint64_t id = 0, version = 0;
    Color color;
    bool vertexColor = false;
    bool operator==(const Part& o) const {
      return id == o.id && version == o.version && material == o.material && vertexColor == o.vertexColor &&
             color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a;
    }
  };
  struct Group {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Material> material = std::make_shared<Material>();
    bool receiveShadows = true;
    double pixels = 0.0;
    std::vector<Part> parts, built;  // this frame's, and those the mesh was made of
    std::vector<Mat4> bones;         // per part: world from the part's mesh
  };
  struct Validation {
    std::uint64_t version = 0;
    bool valid = false;
  };
  bool Valid(const Mesh& mesh);
  bool Batchable(const DrawItem& item, bool depthOnly);
  Group& GroupFor(const DrawItem& item, bool depthOnly, std::size_t& used);
  static void Rebuild(Group& group, bool withColour);

  std::map<std::uint64_t, Validation> validated_;  // by mesh id
  std::vector<std::uint64_t> ids_;                 // this pass's mesh ids, sorted
  std::vector<Group> groups_;  // reused: each keeps its mesh (and GPU copy) from frame to frame
};

}  // namespace moto
