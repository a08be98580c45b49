// The merging of small one-off meshes into a draw per kind of surface: what
// is merged, what stays instanced or as it is, that the merged vertices
// keep each part's place (through its bone) and colour, and that the merged
// mesh stays as it is while the same parts only move.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DynamicBatcher.h"
#include "platform/render/MeshBuilder.h"

namespace moto {
namespace {

class DynamicBatcherTest : public ::testing::Test {
 protected:
  DrawItem Item(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const Vec3& at,
                DrawOrder order = DrawOrder::Objects) {
    DrawItem item{mesh.get(), material.get(), glm::translate(Mat4(1.0f), at), true, order};
    return item;
  }
  std::shared_ptr<Mesh> box = MeshBuilder::Box(Vec3(1.0f));
  std::shared_ptr<Mesh> otherBox = MeshBuilder::Box(Vec3(2.0f));
  std::shared_ptr<Mesh> fence = MeshBuilder::Box(Vec3(0.1f, 1.0f, 4.0f));
  std::shared_ptr<Material> red = Material::Colored({1, 0, 0, 1});
  std::shared_ptr<Material> blue = Material::Colored({0, 0, 1, 1});
  std::shared_ptr<Material> chrome = [] {
    auto m = Material::Colored({0.8f, 0.8f, 0.8f, 1});
    m->specular = 0.6f;
    return m;
  }();
  // Where vertex `i` of a merged item lands: moved by its part's bone.
  static Vec3 Placed(const DrawItem& merged, std::size_t i) {
    const int bone = merged.mesh->boneWeights.at(i).boneIndex[0];
    return Vec3(merged.bones->at(bone) * Vec4(merged.mesh->vertices[i], 1.0f));
  }
  DynamicBatcher batcher;
};

TEST_F(DynamicBatcherTest, MergesOneOffPartsPerSurfaceKindAndKeepsTheRest) {
  auto textured = Material::Colored({1, 1, 1, 1});
  textured->mainTexture = std::make_shared<Texture>(2, 2);
  auto big = MeshBuilder::Sphere(1.0f, 40, 30);  // more vertices than merging pays for
  std::vector<DrawItem> items = {
      Item(box, red, {0, 0, 0}),
      Item(otherBox, blue, {5, 0, 0}),  // two colours, one lit surface
      Item(box, chrome, {0, 1, 0}),     // a highlight: its own group
      Item(fence, red, {1, 0, 0}),
      Item(fence, red, {2, 0, 0}),  // four of one mesh: instanced
      Item(fence, red, {3, 0, 0}),
      Item(fence, red, {4, 0, 0}),
      Item(otherBox, textured, {0, 0, 9}),            // textured: as it is
      Item(big, red, {0, 0, 20}),                     // large: as it is
      Item(box, red, {0, 0, 30}, DrawOrder::Ground),  // not an object: as it is
  };
  batcher.Batch(items, false);
  ASSERT_EQ(items.size(), 4u + 1u + 1u + 2u + 1u);
  // The kept objects, then the merged ones, then the ground.
  EXPECT_EQ(items[0].mesh, fence.get());
  EXPECT_EQ(items[4].mesh, otherBox.get());
  EXPECT_EQ(items[5].mesh, big.get());
  EXPECT_EQ(items.back().order, DrawOrder::Ground);
  const Mesh& lit = *items[6].mesh;
  const Mesh& shiny = *items[7].mesh;
  EXPECT_EQ(lit.vertices.size(), box->vertices.size() + otherBox->vertices.size());
  EXPECT_EQ(shiny.vertices.size(), box->vertices.size());
  EXPECT_FLOAT_EQ(items[7].material->specular, 0.6f);
  EXPECT_TRUE(items[6].material->vertexColor);
  // Each part where it was drawn, in its own colour.
  ASSERT_NE(items[6].bones, nullptr);
  EXPECT_EQ(Placed(items[6], 0), box->vertices[0]);
  EXPECT_EQ(lit.colors[0].r, 1.0f);
  const std::size_t second = box->vertices.size();
  EXPECT_EQ(Placed(items[6], second), otherBox->vertices[0] + Vec3(5, 0, 0));
  EXPECT_EQ(lit.colors[second].b, 1.0f);
  EXPECT_EQ(lit.indices[box->indices.size()], otherBox->indices[0] + second);
  std::string why;
  EXPECT_TRUE(lit.Validate(&why)) << why;
}

TEST_F(DynamicBatcherTest, ShadowMapMergesEveryOneOffMeshAndReusesItsMesh) {
  std::vector<DrawItem> items = {Item(box, red, {0, 0, 0}), Item(otherBox, chrome, {5, 0, 0})};
  batcher.Batch(items, true);
  ASSERT_EQ(items.size(), 1u);
  const Mesh* merged = items[0].mesh;
  const std::uint64_t version = merged->version;
  std::vector<DrawItem> next = {Item(box, red, {0, 0, 0})};
  batcher.Batch(next, true);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].mesh, merged) << "the same mesh next frame, so its GPU copy is refreshed, not remade";
  EXPECT_GT(merged->version, version);
  EXPECT_EQ(merged->vertices.size(), box->vertices.size());
}

TEST_F(DynamicBatcherTest, TheMergedMeshStaysWhileThePartsOnlyMove) {
  auto frame = [&](const Vec3& offset, const std::shared_ptr<Material>& second) {
    std::vector<DrawItem> items = {Item(box, red, offset), Item(otherBox, second, offset + Vec3(5, 0, 0))};
    batcher.Batch(items, false);
    return items;
  };
  const std::vector<DrawItem> first = frame({0, 0, 0}, blue);
  ASSERT_EQ(first.size(), 1u);
  const Mesh* merged = first[0].mesh;
  const std::uint64_t version = merged->version;
  // Moved: the same mesh, unchanged (its GPU copy stays), new bones.
  const std::vector<DrawItem> moved = frame({0, 3, 0}, blue);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].mesh, merged);
  EXPECT_EQ(merged->version, version);
  EXPECT_EQ(Placed(moved[0], box->vertices.size()), otherBox->vertices[0] + Vec3(5, 3, 0));
  // Another colour: made again.
  const std::vector<DrawItem> recoloured = frame({0, 3, 0}, red);
  EXPECT_GT(recoloured[0].mesh->version, version);
  EXPECT_EQ(recoloured[0].mesh->colors[box->vertices.size()].b, 0.0f);
}

TEST_F(DynamicBatcherTest, AMergedMeshHoldsNoMorePartsThanTheShadersBones) {
  std::vector<DrawItem> items;
  std::vector<std::shared_ptr<Mesh>> parts;  // each its own mesh, as a bike's parts are
  for (std::size_t i = 0; i < DynamicBatcher::kMaxParts + 3; ++i) {
    parts.push_back(MeshBuilder::Box(Vec3(0.1f)));
    items.push_back(Item(parts.back(), red, {float(i), 0, 0}));
  }
  batcher.Batch(items, true);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].bones->size(), DynamicBatcher::kMaxParts);
  EXPECT_EQ(items[1].bones->size(), 3u);
  EXPECT_EQ(Placed(items[1], items[1].mesh->vertices.size() - 1),
            parts.back()->vertices.back() + Vec3(float(DynamicBatcher::kMaxParts + 2), 0, 0));
}

}  // namespace
}  // namespace moto
