// What the renderer hands the graphics backend by distance: a prop's coarser
// stand-ins in turn, a skinned rider's coarse copy far away and in the
// shadow map, and the grass tufts' far half holding only the tufts that
// still stand there. Drawing only: what game logic reads stays the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Terrain.h"

namespace moto {
namespace {

// Keeps the meshes of the last frame's shadow map and views.
struct Drawn {
  std::vector<const Mesh*> shadow, view;
  bool InView(const Mesh* m) const { return std::count(view.begin(), view.end(), m) > 0; }
  bool InShadow(const Mesh* m) const { return std::count(shadow.begin(), shadow.end(), m) > 0; }
};

class RecordingBackend final : public RenderBackend {
 public:
  explicit RecordingBackend(Drawn& drawn) : drawn_(drawn) {}
  void BeginFrame(const FrameSetup& frame) override {
    drawn_ = {};
    for (const DrawItem& d : frame.shadowCasters) drawn_.shadow.push_back(d.mesh);
  }
  void DrawView(const ViewSetup&, const std::vector<DrawItem>& items) override {
    for (const DrawItem& d : items) drawn_.view.push_back(d.mesh);
  }
  void DrawOverlay(const OverlayDrawList&) override {}
  Image ReadPixels() override { return {}; }
  void Present() override {}
  RenderStats stats() const override { return {}; }
  bool SupportsGpuSkinning() const override { return true; }

 private:
  Drawn& drawn_;
};

// A camera at the origin looking along +z under a sun that casts shadows.
class LevelOfDetailTest : public ::testing::Test {
 protected:
  LevelOfDetailTest() {
    renderer = &engine.AddSystem<RenderSystem>(system_order::kRenderer, engine,
                                               std::make_unique<RecordingBackend>(drawn));
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<Camera>();
    camera->farClipPlane = 400.0f;
    GameObject& sun = engine.CreateObject("Sun");
    sun.transform().SetRotation(Euler(50, 0, 0));
    sun.AddComponent<Light>();
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Engine engine;
  Drawn drawn;
  RenderSystem* renderer = nullptr;
  Camera* camera = nullptr;
};

TEST_F(LevelOfDetailTest, PropsDrawTheirCoarserStandInsInTurnByDistance) {
  auto coarsest = MeshBuilder::Sphere(1.0f, 4, 3);
  auto coarse = MeshBuilder::Sphere(1.0f, 6, 4);
  coarse->lod = coarsest;
  coarse->lodDistance = 70.0f;
  auto full = MeshBuilder::Sphere(1.0f, 12, 8);
  full->lod = coarse;
  full->lodDistance = 30.0f;
  struct Case {
    float z;  // metres ahead of the camera (the sphere's near side 1 m nearer)
    const Mesh* drawn;
  } cases[] = {
      {10.0f, full.get()},       // near: every side
      {30.5f, full.get()},       // the near side still inside the first distance
      {50.0f, coarse.get()},     // past the first
      {150.0f, coarsest.get()},  // past the second
  };
  // A row of rocks, as a track side has them (so drawn instanced, not merged).
  const auto stone = Material::Colored({0.5f, 0.5f, 0.5f, 1});
  std::vector<GameObject*> rocks;
  for (int i = 0; i < DynamicBatcher::kInstancedFrom; ++i) {
    rocks.push_back(&engine.CreateObject("rock"));
    AddMeshRenderer(*rocks.back(), full, stone);
  }
  auto place = [&](float z) {
    for (std::size_t i = 0; i < rocks.size(); ++i) rocks[i]->transform().SetPosition({0.1f * float(i), 0, z});
  };
  for (const Case& c : cases) {
    place(c.z);
    Frame();
    EXPECT_TRUE(drawn.InView(c.drawn)) << "at " << c.z << " m";
    EXPECT_EQ(drawn.view.size(), rocks.size()) << "at " << c.z << " m";
  }
  place(10.0f);
  Frame();
  EXPECT_TRUE(drawn.InShadow(coarse.get())) << "the shadow map takes the first stand-in, near or far";
}

// Two spheres on two bones: the coarse copy merges vertices of one bone only.
std::shared_ptr<Mesh> TwoBoneBody() {
  auto mesh = std::make_shared<Mesh>();
  for (int bone = 0; bone < 2; ++bone) {
    auto part = MeshBuilder::Sphere(0.15f, 16, 12);  // a helmet's size and detail
    MeshBuilder::Paint(*part, {1, 1, 1, 1});
    const std::size_t first = mesh->vertices.size();
    mesh->Append(*part, glm::translate(Mat4(1.0f), Vec3(0, 0.1f * bone, 0)));  // overlapping
    BoneWeight w;
    w.boneIndex = {bone, 0, 0, 0};
    mesh->boneWeights.resize(first, w);
    mesh->boneWeights.resize(mesh->vertices.size(), w);
    mesh->bindposes.push_back(Mat4(1.0f));
  }
  return mesh;
}

TEST_F(LevelOfDetailTest, FarRidersDrawACoarseCopyTheSameBonesBend) {
  GameObject& body = engine.CreateObject("rider");
  std::vector<GameObject*> bones = {&engine.CreateObject("hips"), &engine.CreateObject("head")};
  auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
  skinned.sharedMesh = TwoBoneBody();
  for (GameObject* b : bones) skinned.bones.push_back(&b->transform());
  skinned.material = Material::Colored({1, 1, 1, 1});
  const Mesh* coarse = skinned.coarseMesh();
  ASSERT_NE(coarse, nullptr);
  EXPECT_LT(coarse->triangleCount(), skinned.sharedMesh->triangleCount() / 2);
  EXPECT_EQ(coarse->bindposes.size(), 2u);
  ASSERT_EQ(coarse->boneWeights.size(), coarse->vertices.size());
  // Vertices of each bone stay on their bone.
  for (int bone = 0; bone < 2; ++bone)
    EXPECT_TRUE(std::any_of(coarse->boneWeights.begin(), coarse->boneWeights.end(),
                            [bone](const BoneWeight& w) { return w.boneIndex[0] == bone; }));

  // Twice as far, a copy coarser again, which the shadow map takes.
  const Mesh* coarser = coarse->lod.get();
  ASSERT_NE(coarser, nullptr);
  EXPECT_LT(coarser->triangleCount(), coarse->triangleCount());
  EXPECT_EQ(coarser->bindposes.size(), 2u);
  EXPECT_EQ(coarse->lodDistance, 2.0f * skinned.coarseDistance);

  struct Case {
    float z;
    const Mesh* drawn;
  } cases[] = {{5.0f, skinned.sharedMesh.get()},
               {skinned.coarseDistance + 5.0f, coarse},
               {2.0f * skinned.coarseDistance + 5.0f, coarser}};
  for (const Case& c : cases) {
    for (GameObject* b : bones) b->transform().SetPosition({0, 0, c.z});
    Frame();
    const Bounds box = skinned.visibilityBounds();
    EXPECT_TRUE(drawn.InView(c.drawn)) << "at " << c.z << " m";
    EXPECT_TRUE(drawn.InShadow(coarser)) << "at " << c.z << " m";
    // What the game reads comes from the full mesh's reach whatever is drawn.
    EXPECT_TRUE(skinned.isVisible());
    skinned.coarseDistance = 0.0f;
    EXPECT_EQ(skinned.coarseMesh(), nullptr);
    const Bounds same = skinned.visibilityBounds();
    EXPECT_EQ(box.min, same.min);
    EXPECT_EQ(box.max, same.max);
    skinned.coarseDistance = 15.0f;
  }
}

// Each tuft sinks at its own share of the reach (uv.x), its tips by their
// height (uv.y); the far mesh keeps exactly the tufts standing past the
// share where the renderer switches to it.
TEST(TerrainTufts, EachTuftCarriesItsFadeAndTheFarHalfKeepsTheStanding) {
  Engine engine;
  GameObject& o = engine.CreateObject("Terrain");
  Terrain& t = o.AddComponent<Terrain>();
  t.terrainData = std::make_shared<TerrainData>();
  t.terrainData->Resize(33);
  t.terrainData->size = {64.0f, 10.0f, 64.0f};
  const std::vector<TerrainChunk>& chunks = t.Chunks(1.0f);
  ASSERT_FALSE(chunks.empty());
  const TerrainChunk& chunk = chunks.front();
  ASSERT_TRUE(chunk.detail && chunk.detailFar);
  auto shares = [](const Mesh& m) {
    std::vector<float> out;
    for (std::size_t v = 0; v < m.vertices.size(); v += 9) out.push_back(m.uv[v].x);  // a tuft: 3 blades
    return out;
  };
  const std::vector<float> all = shares(*chunk.detail), far = shares(*chunk.detailFar);
  ASSERT_GT(all.size(), 50u);
  const auto standing =
      std::count_if(all.begin(), all.end(), [](float s) { return s > TerrainChunk::kDetailFarFrom; });
  EXPECT_EQ(static_cast<std::size_t>(standing), far.size());
  for (float s : all) {
    EXPECT_GE(s, 0.25f);
    EXPECT_LE(s, 1.0f);
  }
  // Spread over the reach, so the grass thins out tuft by tuft.
  EXPECT_GT(*std::max_element(all.begin(), all.end()) - *std::min_element(all.begin(), all.end()), 0.6f);
  const Mesh& m = *chunk.detail;
  for (std::size_t v = 0; v + 2 < m.vertices.size(); v += 3) {
    EXPECT_EQ(m.uv[v].y, 0.0f) << "roots stay on the ground";
    EXPECT_EQ(m.uv[v + 1].y, 0.0f);
    EXPECT_NEAR(m.uv[v + 2].y, m.vertices[v + 2].y - m.vertices[v].y, 1e-3f) << "a tip sinks by its height";
  }
}

// A caster is drawn into the shadow map only when its shadow, swept along
// the sun (forward and down here) to the lowest ground, can reach what the
// camera sees: one behind the camera whose shadow ends behind it is left
// out, one tall enough to throw its shadow into view stays.
TEST_F(LevelOfDetailTest, CastersWhoseShadowsCannotReachTheViewAreLeftOut) {
  GameObject& ground = engine.CreateObject("Terrain");
  ground.transform().SetPosition({-128.0f, -2.0f, -128.0f});
  Terrain& t = ground.AddComponent<Terrain>();
  t.terrainData = std::make_shared<TerrainData>();
  t.terrainData->Resize(65);
  t.terrainData->size = {256.0f, 10.0f, 256.0f};
  t.detailObjectDensity = 0.0f;
  struct Case {
    const char* what;
    float z, height;  // metres: along the view, and the post's height
    bool casts;
  };
  // clang-format off
  const Case cases[] = {
      {"in front of the camera",                      20.0f,  2.0f, true},
      {"behind, its shadow ending behind the camera", -20.0f,  2.0f, false},
      {"behind, tall: its shadow reaches the view",   -20.0f, 40.0f, true},
  };
  // clang-format on
  // Each its own mesh, too large to be merged with the others in the map.
  std::vector<std::shared_ptr<Mesh>> posts;
  for (const Case& c : cases) {
    GameObject& o = engine.CreateObject(c.what);
    o.transform().SetPosition({0.0f, c.height * 0.5f - 2.0f, c.z});
    o.transform().SetLocalScale({1.0f, c.height, 1.0f});
    posts.push_back(MeshBuilder::Sphere(0.5f, 40, 30));
    AddMeshRenderer(o, posts.back(), Material::Colored({1, 1, 1, 1}));
  }
  Frame();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(drawn.InShadow(posts[i].get()), cases[i].casts) << cases[i].what;
}

// A 512 m terrain: 8 x 8 chunks of 64 cells, under 4 x 4 level-1 blocks
// (every 8th grid point) and 2 x 2 level-2 blocks (every 16th).
std::shared_ptr<TerrainData> FlatGround512() {
  auto data = std::make_shared<TerrainData>();
  data->Resize(513);
  data->size = {512.0f, 20.0f, 512.0f};
  return data;
}

// Every chunk under exactly one root, once; each block's mesh a grid of
// TerrainBlock::kCells cells at the grid step its level of detail stands for.
TEST(TerrainBlocks, CoverEveryChunkOnceAtTheirCoarseDetail) {
  Engine engine;
  Terrain& t = engine.CreateObject("Terrain").AddComponent<Terrain>();
  t.terrainData = FlatGround512();
  t.detailObjectDensity = 0.0f;
  const std::vector<TerrainChunk>& chunks = t.Chunks(1.0f);
  ASSERT_EQ(chunks.size(), 64u);
  ASSERT_EQ(t.rootBlocks().size(), 4u);
  std::vector<int> covered(chunks.size(), 0);
  const auto cover = [&](const auto& self, const TerrainBlock& b) -> void {
    const int side = TerrainBlock::kCells + 1;
    EXPECT_EQ(b.mesh->vertices.size(), std::size_t(side * side + 4 * side)) << "grid and skirts";
    EXPECT_EQ(b.drawnWholeFrom(), TerrainChunk::LodFrom(b.lod));
    EXPECT_EQ(b.lod, 2 + b.level);
    for (int c : b.children)
      if (b.level == 1)
        ++covered[c];
      else
        self(self, t.blocks()[c]);
  };
  for (int root : t.rootBlocks()) cover(cover, t.blocks()[root]);
  EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), 64);
}

// Skirts hang below every mesh's edges facing out of it, one face each (the
// neighbour's skirt fills a crack seen from this side): every quarter, chunk
// level and block, on a ground sloping both ways so no edge is level.
TEST(TerrainBlocks, SkirtsFaceOutOfTheirMesh) {
  Engine engine;
  Terrain& t = engine.CreateObject("Terrain").AddComponent<Terrain>();
  t.terrainData = FlatGround512();
  for (int z = 0; z < 513; ++z)
    for (int x = 0; x < 513; ++x) t.terrainData->SetHeight(x, z, 5.0f + 0.01f * x + 0.02f * z);
  t.detailObjectDensity = 0.0f;
  std::vector<const Mesh*> meshes;
  for (const TerrainChunk& c : t.Chunks(1.0f)) {
    for (const auto& lod : c.lods)
      if (lod) meshes.push_back(lod.get());
    for (const TerrainQuarter& q : c.quarters)
      for (const auto& lod : q.lods) meshes.push_back(lod.get());
  }
  for (const TerrainBlock& b : t.blocks()) meshes.push_back(b.mesh.get());
  for (const Mesh* m : meshes) {
    const Vec3 centre = (m->bounds.min + m->bounds.max) * 0.5f;
    int skirts = 0, outward = 0;
    for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      const Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                 c = m->vertices[m->indices[i + 2]];
      const Vec3 n = glm::cross(b - a, c - a);              // out of a front face (clockwise seen from it)
      if (std::abs(n.y) > 0.5f * glm::length(n)) continue;  // the ground itself
      ++skirts;
      const Vec3 out = (a + b + c) / 3.0f - centre;
      outward += glm::dot(Vec3(n.x, 0.0f, n.z), Vec3(out.x, 0.0f, out.z)) > 0.0f ? 1 : 0;
    }
    EXPECT_GT(skirts, 0);
    EXPECT_EQ(outward, skirts) << "skirt faces turned inwards";
  }
}

// From a camera over the first row of chunks looking along the terrain: the
// chunk below it at full detail, the far half in a few blocks drawn whole,
// and nothing under a drawn block drawn as well.
TEST_F(LevelOfDetailTest, FarGroundIsDrawnInBlocksAndNearGroundInChunks) {
  GameObject& o = engine.CreateObject("Terrain");
  o.transform().SetPosition({-256.0f, -2.0f, -10.0f});
  Terrain& t = o.AddComponent<Terrain>();
  t.terrainData = FlatGround512();
  t.detailObjectDistance = 0.0f;
  camera->transform().SetRotation(Euler(10, 0, 0));  // a little down, as a chase camera looks
  Frame();
  const std::vector<TerrainChunk>& chunks = t.Chunks(renderer->quality().current().detailDensity);
  EXPECT_TRUE(drawn.InView(chunks[4].quarters[0].lods[0].get()))
      << "the quarter of the chunk below the camera, at full detail";
  int whole[3] = {0, 0, 0};
  const auto check = [&](const auto& self, const TerrainBlock& b, bool under) -> void {
    const bool drawnWhole = drawn.InView(b.mesh.get());
    EXPECT_FALSE(under && drawnWhole) << "a block inside a block drawn whole";
    whole[b.level] += drawnWhole ? 1 : 0;
    for (int c : b.children) {
      if (b.level > 1) {
        self(self, t.blocks()[c], under || drawnWhole);
        continue;
      }
      for (const auto& lod : chunks[c].lods)
        EXPECT_FALSE((under || drawnWhole) && drawn.InView(lod.get()))
            << "a chunk inside a block drawn whole";
    }
  };
  for (int root : t.rootBlocks()) check(check, t.blocks()[root], false);
  EXPECT_GT(whole[1], 0) << "the blocks 100-200 m away";
  EXPECT_GT(whole[2], 0) << "the blocks beyond 200 m";
}

// The chunk the camera stands in is drawn by quarters: those behind the
// camera not at all, the one it stands over at full detail, the one whose
// nearest side is past LodFrom(1) at half detail; never the chunk's own
// coarser mesh as well.
TEST_F(LevelOfDetailTest, TheNearChunkIsDrawnByQuartersEachAtItsOwnDistance) {
  GameObject& o = engine.CreateObject("Terrain");
  o.transform().SetPosition({-4.0f, -2.0f, -36.0f});  // the first chunk spans x -4..60, z -36..28
  Terrain& t = o.AddComponent<Terrain>();
  t.terrainData = std::make_shared<TerrainData>();
  t.terrainData->Resize(129);
  t.terrainData->size = {128.0f, 10.0f, 128.0f};
  t.detailObjectDistance = 0.0f;
  Frame();
  const TerrainChunk& chunk = t.Chunks(renderer->quality().current().detailDensity).front();
  struct Case {
    const char* what;
    int quarter;
    int lod;  // drawn at, -1 none
  };
  // clang-format off
  const Case cases[] = {
      {"behind the camera",                 0, -1},
      {"behind, to the right",              1, -1},
      {"under the camera",                  2,  0},
      {"to the right, its near side 28 m",  3,  1},
  };
  // clang-format on
  for (const Case& c : cases)
    for (int lod = 0; lod < TerrainQuarter::kLods; ++lod)
      EXPECT_EQ(drawn.InView(chunk.quarters[c.quarter].lods[lod].get()), lod == c.lod)
          << c.what << ", level " << lod;
  for (const auto& lod : chunk.lods) EXPECT_FALSE(lod && drawn.InView(lod.get())) << "the whole chunk";
}

}  // namespace
}  // namespace moto
