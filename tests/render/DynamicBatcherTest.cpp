// The merging of small one-off meshes into a draw per kind of surface: what
// is merged, what stays instanced or as it is, and that the merged vertices
// keep each part's place and colour.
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
  EXPECT_EQ(lit.vertices[0], box->vertices[0]);
  EXPECT_EQ(lit.colors[0].r, 1.0f);
  const std::size_t second = box->vertices.size();
  EXPECT_EQ(lit.vertices[second], otherBox->vertices[0] + Vec3(5, 0, 0));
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

}  // namespace
}  // namespace moto
