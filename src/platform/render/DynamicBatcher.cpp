/*
 * Folds small, rarely repeated meshes into shared skinned meshes. Batch counts how often each mesh
 * occurs, keeps unsuitable and repeated items as they are, files the others into groups through
 * GroupFor, and calls Rebuild for a group only when its parts differ from those its mesh was made
 * of. The groups live on between calls, so the same parts in the same order cost new bone matrices
 * but no new vertices. The items it hands back point into those groups.
 */
#include "platform/render/DynamicBatcher.h"

#include <algorithm>
#include <map>

#include "platform/render/RenderStats.h"

namespace moto {

// A damaged mesh stays out, so the backend skips it (and says so) alone.
bool DynamicBatcher::Valid(const Mesh& mesh) {
  if (validated_.size() > 4096) validated_.clear();  // meshes of scenes long gone
  auto [it, added] = validated_.try_emplace(mesh.id(), Validation{});
  if (added || it->second.version != mesh.version) it->second = {mesh.version, mesh.Validate()};
  return it->second.valid;
}

bool DynamicBatcher::Batchable(const DrawItem& item, bool depthOnly) {
  if (item.order != DrawOrder::Objects || item.bones || item.mesh->vertices.size() > kMaxVertices)
    return false;
  if (!Valid(*item.mesh)) return false;
  if (depthOnly) return true;
  const Material& m = *item.material;
  // A texture cannot move into the vertices; the terrain shades by its own rules.
  return !m.mainTexture && m.shading != Shading::Terrain;
}

// The parts' own vertices, each following its bone (its slot), coloured as
// its material would colour it.
void DynamicBatcher::Rebuild(Group& group, bool withColour) {
  Mesh& into = *group.mesh;
  into.vertices.clear();
  into.normals.clear();
  into.colors.clear();
  into.uv.clear();
  into.indices.clear();
  into.boneWeights.clear();
  for (std::size_t slot = 0; slot < group.parts.size(); ++slot) {
    const Part& part = group.parts[slot];
    const Mesh& src = *part.mesh;
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), src.vertices.begin(), src.vertices.end());
    BoneWeight weight;
    // The slot is also the index of the part's matrix in group.bones, which Batch fills in the
    // same order as the parts.
    weight.boneIndex[0] = static_cast<int>(slot);
    into.boneWeights.insert(into.boneWeights.end(), src.vertices.size(), weight);
    // Indices shift past the vertices already merged: after a first part of 24 vertices, index 5
    // of the second becomes 29.
    for (std::uint32_t index : src.indices) into.indices.push_back(base + index);
    if (!withColour) continue;
    const bool ownColours = part.vertexColor && src.colors.size() == src.vertices.size();
    for (std::size_t i = 0; i < src.vertices.size(); ++i) {
      into.normals.push_back(i < src.normals.size() ? src.normals[i] : kUp);
      const Color& c = part.color;
      into.colors.push_back(ownColours ? Color{c.r * src.colors[i].r, c.g * src.colors[i].g,
                                               c.b * src.colors[i].b, c.a * src.colors[i].a}
                                       : c);
    }
  }
  // Vertices stay in their part's own space, so the bind poses are identity. The list must not be
  // empty, or the backend would upload the mesh without bone data.
  into.bindposes.assign(group.parts.size(), Mat4(1.0f));
  into.RecalculateBounds();
  into.MarkChanged();
  group.built = group.parts;
}

// Groups by what the merged program must still tell apart: shading,
// highlight, two-sidedness and whether shadows fall on it.
DynamicBatcher::Group& DynamicBatcher::GroupFor(const DrawItem& item, bool depthOnly, std::size_t& used) {
  const Material& m = *item.material;
  for (std::size_t g = 0; g < used; ++g) {
    const Group& group = groups_[g];
    if (group.parts.size() >= kMaxParts) continue;
    if (depthOnly) return groups_[g];
    const Material& gm = *group.material;
    if (gm.shading == m.shading && gm.specular == m.specular && gm.doubleSided == m.doubleSided &&
        group.receiveShadows == item.receiveShadows)
      return groups_[g];
  }
  // Growing the vector may move the groups, so a reference from an earlier call must not be kept
  // across this one; Batch fetches a fresh one for each item.
  if (used == groups_.size()) groups_.emplace_back();
  Group& group = groups_[used++];
  Material& gm = *group.material;
  gm = Material{};
  gm.shading = m.shading;
  gm.specular = m.specular;
  gm.doubleSided = m.doubleSided;
  gm.vertexColor = true;
  group.receiveShadows = item.receiveShadows;
  group.pixels = 0.0;
  // `built` survives the reset, as Batch compares the new parts with it.
  group.parts.clear();
  group.bones.clear();
  group.mesh->name = "batch";
  return group;
}

void DynamicBatcher::Batch(std::vector<DrawItem>& items, bool depthOnly, const Mat4* viewProjection,
                           int viewportWidth, int viewportHeight) {
  // How often each mesh is drawn: a sorted list of ids, counted by range
  // (kept from frame to frame, so no allocation once it has its room).
  ids_.clear();
  for (const DrawItem& item : items) ids_.push_back(item.mesh->id());
  std::sort(ids_.begin(), ids_.end());
  const auto uses = [this](std::uint64_t id) {
    const auto [from, to] = std::equal_range(ids_.begin(), ids_.end(), id);
    return to - from;
  };
  std::size_t used = 0, kept = 0, firstAfterObjects = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    // The insertion point counts kept items, not original ones: with two of five Objects merged
    // away, it is 3.
    if (firstAfterObjects == items.size() && item.order != DrawOrder::Objects) firstAfterObjects = kept;
    if (!Batchable(item, depthOnly) || uses(item.mesh->id()) >= kInstancedFrom) {
      items[kept++] = item;
      continue;
    }
    Group& group = GroupFor(item, depthOnly, used);
    const Material& m = *item.material;
    group.parts.push_back(
        {item.mesh, item.material, item.mesh->id(), item.mesh->version, m.color, m.vertexColor});
    group.bones.push_back(item.model);
    if (viewProjection)
      group.pixels +=
          ProjectedArea(item.mesh->bounds, *viewProjection * item.model, viewportWidth, viewportHeight);
  }
  items.resize(kept);
  std::vector<DrawItem> merged;
  for (std::size_t g = 0; g < used; ++g) {
    Group& group = groups_[g];
    if (group.parts != group.built) Rebuild(group, !depthOnly);
    DrawItem item{group.mesh.get(), group.material.get(), Mat4(1.0f), group.receiveShadows};
    // A raw pointer into groups_: the item is good only until the next Batch call on this batcher.
    item.bones = &group.bones;
    item.estimatedPixels = viewProjection ? group.pixels : -1.0;
    merged.push_back(item);
  }
  // Without later items the mark is still the old size, past the end of the shrunken list; the
  // clamp turns 10 into 3 when seven of ten were merged.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(firstAfterObjects, items.size())),
               merged.begin(), merged.end());
}

}  // namespace moto
