// Merges the small, one-off meshes of a view (the parts of the bikes: frame,
// tank, forks, levers, each its own mesh and colour) into one world-space
// mesh per kind of surface, so they cost a few draws instead of dozens.
// Their colours move into the vertices. Meshes drawn several times (fences,
// trees) stay with instancing, which already draws them in one call.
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

  // Replaces the batchable items among `items` (the Objects part) by one
  // item per group, appended at the end of the Objects. `depthOnly` (the
  // shadow map) groups every batchable item together. `viewProjection`,
  // when given, fills each merged item's fragment estimate from its parts.
  void Batch(std::vector<DrawItem>& items, bool depthOnly, const Mat4* viewProjection = nullptr,
             int viewportWidth = 0, int viewportHeight = 0);

 private:
  struct Group {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Material> material = std::make_shared<Material>();
    bool receiveShadows = true;
    double pixels = 0.0;
  };
  struct Validation {
    std::uint64_t version = 0;
    bool valid = false;
  };
  bool Valid(const Mesh& mesh);
  bool Batchable(const DrawItem& item, bool depthOnly);
  Group& GroupFor(const DrawItem& item, bool depthOnly, std::size_t& used);
  static void Append(Mesh& into, const DrawItem& item, bool withColour);

  std::map<std::uint64_t, Validation> validated_;  // by mesh id
  std::vector<std::uint64_t> ids_;                 // this pass's mesh ids, sorted
  std::vector<Group> groups_;  // reused: each keeps its mesh (and GPU copy) from frame to frame
};

}  // namespace moto
