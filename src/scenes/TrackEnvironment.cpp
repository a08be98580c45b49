#include "scenes/TrackEnvironment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Terrain.h"
#include "race/CourseFence.h"
#include "scenes/Daylight.h"

namespace moto {

namespace {

// --- sky, sun and fog --------------------------------------------------------

// The time of day's light from the daylight table, the fog from the
// level's weather.
Daylight DaylightFor(const Weather& w) {
  const DaylightLoadResult loaded = LoadDaylight(AssetPath(kDaylightAsset));
  if (!loaded.error.empty()) Log::Error(loaded.error + "; the race has the plain noon light");
  Daylight d = loaded.table[static_cast<std::size_t>(w.timeOfDay)];
  Environment& e = d.environment;
  // A density per metre as the distance over which the fog closes in.
  e.fog = w.fogDensity > 0.0f;
  e.fogEnd = std::clamp(2.0f / std::max(w.fogDensity, 1e-4f), 180.0f, 1400.0f);
  e.fogStart = e.fogEnd * 0.12f;
  e.fogColor = e.skyHorizon;
  if (w.rain) {
    e.fogColor = {e.fogColor.r * 0.7f, e.fogColor.g * 0.7f, e.fogColor.b * 0.75f, 1};
    e.fogEnd *= 0.7f;
  }
  return d;
}

void AddSky(Engine& engine, const Weather& weather, TrackObjects& out) {
  const Daylight d = DaylightFor(weather);
  RenderSettings& settings = engine.CreateObject(objectnames::kRenderSettings).AddComponent<RenderSettings>();
  settings.environment = d.environment;
  out.renderSettings = &settings;
  GameObject& sun = engine.CreateObject(objectnames::kSun);
  sun.transform().SetRotation(Euler(d.sunEuler));
  Light& light = sun.AddComponent<Light>();
  light.color = d.sunColor;
  light.intensity = d.sunIntensity;
  out.sun = &sun;
}

// --- the look of each pack ---------------------------------------------------------

enum class TreeKind { Broadleaf, Pine, Palm };

// What makes a pack's place: the ground's three colours, the grass tufts,
// the fence plastic, the trees and stones, and the sea on the coast.
struct PackLook {
  TerrainLook terrain;
  Color tufts{1, 1, 1, 1};  // times the tufts' own green
  Color fenceA, fenceB;
  TreeKind trees = TreeKind::Pine;
  Color crown, bark, stone;
  bool sea = false;
};

NoiseTextureSettings Grain(int cells, int octaves, float contrast, Color dark, Color light,
                           std::uint32_t seed) {
  return {256, cells, octaves, contrast, dark, light, seed};
}

PackLook LookOf(Biome b) {
  PackLook k;
  k.fenceA = {0.85f, 0.12f, 0.10f, 1};
  k.fenceB = {0.92f, 0.92f, 0.90f, 1};
  k.crown = {0.16f, 0.36f, 0.18f, 1};
  k.bark = {0.36f, 0.25f, 0.16f, 1};
  k.stone = {0.50f, 0.49f, 0.47f, 1};
  switch (b) {
    case Biome::Valley:  // green meadow, hard-packed brown dirt, leafy trees
      k.trees = TreeKind::Broadleaf;
      k.crown = {0.22f, 0.44f, 0.16f, 1};
      break;
    case Biome::Quarry:  // grey gravel benches, pale dust on the track, bare rock faces
      k.terrain.ground = Grain(20, 5, 1.5f, {0.40f, 0.39f, 0.37f, 1}, {0.63f, 0.61f, 0.57f, 1}, 0);
      k.terrain.track = Grain(28, 5, 1.3f, {0.56f, 0.48f, 0.36f, 1}, {0.76f, 0.68f, 0.54f, 1}, 1);
      k.terrain.rock = Grain(5, 6, 2.2f, {0.30f, 0.30f, 0.32f, 1}, {0.60f, 0.60f, 0.62f, 1}, 2);
      k.tufts = {1.35f, 1.05f, 0.8f, 1};
      k.fenceA = {0.95f, 0.78f, 0.08f, 1};
      k.fenceB = {0.12f, 0.12f, 0.12f, 1};
      k.crown = {0.30f, 0.36f, 0.20f, 1};
      k.stone = {0.58f, 0.57f, 0.55f, 1};
      break;
    case Biome::Coast:  // pale dune sand, darker damp sand on the track, palms, the sea
      k.terrain.ground = Grain(18, 4, 1.2f, {0.80f, 0.70f, 0.50f, 1}, {0.95f, 0.88f, 0.70f, 1}, 0);
      k.terrain.track = Grain(26, 5, 1.3f, {0.55f, 0.45f, 0.31f, 1}, {0.72f, 0.61f, 0.44f, 1}, 1);
      k.terrain.rock = Grain(6, 5, 1.6f, {0.62f, 0.52f, 0.40f, 1}, {0.82f, 0.74f, 0.60f, 1}, 2);
      k.tufts = {1.45f, 1.15f, 1.2f, 1};
      k.fenceA = {0.10f, 0.35f, 0.85f, 1};
      k.trees = TreeKind::Palm;
      k.crown = {0.25f, 0.50f, 0.18f, 1};
      k.bark = {0.55f, 0.44f, 0.30f, 1};
      k.stone = {0.70f, 0.62f, 0.50f, 1};
      k.sea = true;
      break;
    case Biome::Forest:  // dark forest floor, black mud, mossy stones, dense dark pines
      k.terrain.ground = Grain(16, 5, 1.5f, {0.14f, 0.22f, 0.09f, 1}, {0.32f, 0.40f, 0.18f, 1}, 0);
      k.terrain.track = Grain(30, 5, 1.4f, {0.33f, 0.24f, 0.15f, 1}, {0.55f, 0.41f, 0.27f, 1}, 1);
      k.terrain.rock = Grain(6, 6, 1.8f, {0.24f, 0.27f, 0.20f, 1}, {0.42f, 0.45f, 0.36f, 1}, 2);
      k.tufts = {0.7f, 0.85f, 0.7f, 1};
      k.fenceA = {0.42f, 0.29f, 0.17f, 1};
      k.fenceB = {0.55f, 0.40f, 0.25f, 1};
      k.crown = {0.07f, 0.20f, 0.09f, 1};
      k.bark = {0.26f, 0.18f, 0.12f, 1};
      k.stone = {0.36f, 0.40f, 0.32f, 1};
      break;
    case Biome::Mountain:  // red canyon rock, a pale clay track that reads under the lights
      k.terrain.ground = Grain(14, 5, 1.4f, {0.34f, 0.20f, 0.13f, 1}, {0.54f, 0.35f, 0.23f, 1}, 0);
      k.terrain.track = Grain(26, 5, 1.2f, {0.66f, 0.55f, 0.42f, 1}, {0.88f, 0.78f, 0.62f, 1}, 1);
      k.terrain.rock = Grain(5, 6, 2.0f, {0.40f, 0.22f, 0.14f, 1}, {0.68f, 0.44f, 0.30f, 1}, 2);
      k.tufts = {1.1f, 0.9f, 0.8f, 1};
      k.fenceA = {1.0f, 0.45f, 0.05f, 1};
      k.crown = {0.12f, 0.26f, 0.14f, 1};
      k.stone = {0.55f, 0.36f, 0.26f, 1};
      break;
  }
  return k;
}

// --- the ground ---------------------------------------------------------------

// The ground's material where nothing draws it (a headless ride, the
// server's check of a run): its look without the four noise textures, a
// sixth of a level's load.
std::shared_ptr<Material> GroundMaterial(Engine& engine, const TerrainLook& look, std::uint32_t seed) {
  const RenderSystem* render = RenderSystem::Of(engine);
  if (render && !render->headless()) return MakeTerrainMaterial(look, seed);
  auto m = std::make_shared<Material>();
  m->shading = Shading::Terrain;
  m->terrainPalette = {look.ground.dark, look.ground.light, look.track.dark,
                       look.track.light, look.rock.dark,    look.rock.light};
  m->textureScale = {1.0f / 8.0f, 1.0f / 8.0f};
  return m;
}

GameObject& AddTerrain(Engine& engine, const LevelLayout& layout) {
  const HeightGrid& g = layout.terrain;
  GameObject& go = engine.CreateObject(objectnames::kTerrain);
  go.SetLayer(kGroundLayer);

  TerrainCollider& collider = go.AddComponent<TerrainCollider>();
  collider.terrain.samplesX = collider.terrain.samplesZ = g.samplesPerSide;
  collider.terrain.spacing = g.spacing;
  collider.terrain.height = g.heights;
  collider.surface = g.surface;
  collider.materials = layout.ground;

  const float top = *std::max_element(g.heights.begin(), g.heights.end()) + 10.0f;
  auto data = std::make_shared<TerrainData>();
  data->Resize(g.samplesPerSide);
  data->size = {g.size(), top, g.size()};
  for (int j = 0; j < g.samplesPerSide; ++j)
    for (int i = 0; i < g.samplesPerSide; ++i) {
      const auto k = static_cast<std::size_t>(j) * static_cast<std::size_t>(g.samplesPerSide) +
                     static_cast<std::size_t>(i);
      data->SetHeight(i, j, std::max(0.0f, g.heights[k]));
      data->SetMask(i, j, g.trackMask[k] / 255.0f);
    }
  Terrain& terrain = go.AddComponent<Terrain>();
  terrain.terrainData = data;
  const PackLook look = LookOf(layout.data.weather.biome);
  terrain.material = GroundMaterial(engine, look.terrain, layout.data.terrain.seed);
  terrain.detailTint = look.tufts;
  return go;
}

// --- props ----------------------------------------------------------------------

// `mesh` with `coarser` stand-ins in turn, drawn beyond kPropLodDistances.
constexpr float kPropLodDistances[] = {30.0f, 70.0f};

std::shared_ptr<Mesh> WithLods(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Mesh>> coarser) {
  Mesh* finer = mesh.get();
  for (std::size_t i = 0; i < coarser.size() && i < std::size(kPropLodDistances); ++i) {
    finer->lod = coarser[i];
    finer->lodDistance = kPropLodDistances[i];
    finer = coarser[i].get();
  }
  return mesh;
}

// One mesh and material per kind of prop, shared by all of its copies so the
// renderer draws them instanced; the pack's look colours them.
struct PropKit {
  explicit PropKit(const PackLook& look)
      : trees(look.trees),
        fenceRed(Material::Colored(look.fenceA)),
        fenceWhite(Material::Colored(look.fenceB)),
        bark(Material::Colored(look.bark)),
        needles(Material::Colored(look.crown)),
        stone(Material::Colored(look.stone)) {}
  TreeKind trees;
  std::shared_ptr<Mesh> fence = MeshBuilder::Box({0.05f, 0.55f, 4.8f});
  std::shared_ptr<Mesh> bale = MeshBuilder::Box({0.6f, 0.6f, 1.2f});
  // Worn-smooth tyres in stacks: no tread blocks, a coarse profile (the
  // thirty or so beside a track were a quarter of a frame's triangles), and
  // fewer steps around and across from 30 m (the walls of tyres by the
  // track are fifty in view and fifty in the shadow map).
  std::shared_ptr<Mesh> tyre = WithLods(MeshBuilder::Tyre({0.45f, 0.28f, 0.25f, 6, 0.0f, 2}),
                                        {MeshBuilder::Tyre({0.45f, 0.28f, 0.25f, 4, 0.0f, 1}),
                                         MeshBuilder::Tyre({0.45f, 0.28f, 0.25f, 3, 0.0f, 1})});
  // Trees and stones by distance: fewer sides from 30 m (where a tree is
  // some 60 pixels tall at 720p), fewer again from 70 m.
  std::shared_ptr<Mesh> trunk =
      WithLods(MeshBuilder::Cylinder(0.22f, 2.4f, 8),
               {MeshBuilder::Cylinder(0.22f, 2.4f, 6), MeshBuilder::Cylinder(0.22f, 2.4f, 4)});
  std::shared_ptr<Mesh> crown = WithLods(
      MeshBuilder::Cone(1.7f, 5.0f, 9), {MeshBuilder::Cone(1.7f, 5.0f, 7), MeshBuilder::Cone(1.7f, 5.0f, 5)});
  std::shared_ptr<Mesh> leaves = WithLods(MeshBuilder::Sphere(2.1f, 8, 6),
                                          {MeshBuilder::Sphere(2.1f, 6, 5), MeshBuilder::Sphere(2.1f, 5, 3)});
  std::shared_ptr<Mesh> frond = WithLods(
      MeshBuilder::Cone(2.6f, 0.9f, 7), {MeshBuilder::Cone(2.6f, 0.9f, 6), MeshBuilder::Cone(2.6f, 0.9f, 5)});
  std::shared_ptr<Mesh> rock = WithLods(MeshBuilder::Sphere(0.9f, 9, 6),
                                        {MeshBuilder::Sphere(0.9f, 6, 4), MeshBuilder::Sphere(0.9f, 5, 3)});
  std::shared_ptr<Mesh> banner = MeshBuilder::Box({0.06f, 0.9f, 3.2f});
  std::shared_ptr<Mesh> post = MeshBuilder::Box({0.35f, 5.0f, 0.35f});
  std::shared_ptr<Mesh> beam = MeshBuilder::Box({1.0f, 0.8f, 0.5f});
  std::shared_ptr<Mesh> mast = MeshBuilder::Box({0.4f, 14.0f, 0.4f});
  std::shared_ptr<Mesh> lamps = MeshBuilder::Box({3.2f, 1.3f, 0.3f});
  std::shared_ptr<Mesh> ramp = MeshBuilder::Box({4.0f, 1.2f, 7.0f});
  std::shared_ptr<Material> fenceRed, fenceWhite;
  std::shared_ptr<Material> straw = Material::Colored({0.86f, 0.74f, 0.38f, 1});
  std::shared_ptr<Material> rubber = Material::Colored({0.10f, 0.10f, 0.11f, 1});
  std::shared_ptr<Material> bark, needles, stone;
  std::shared_ptr<Material> bannerBlue = Material::Colored({0.10f, 0.30f, 0.80f, 1});
  std::shared_ptr<Material> bannerYellow = Material::Colored({0.95f, 0.78f, 0.10f, 1});
  std::shared_ptr<Material> archWhite = Material::Colored({0.95f, 0.95f, 0.95f, 1});
  std::shared_ptr<Material> steel = Material::Colored({0.45f, 0.47f, 0.50f, 1});
  std::shared_ptr<Material> light = Material::Colored({1.0f, 0.97f, 0.85f, 1}, Shading::Unlit);
  std::shared_ptr<Material> plank = Material::Colored({0.52f, 0.38f, 0.24f, 1});
};

GameObject& Place(Engine& engine, Transform& parent, const char* name, const Pose& pose, float scale,
                  const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetPositionAndRotation(pose.position, pose.rotation);
  o.transform().SetLocalScale(Vec3(scale));
  AddMeshRenderer(o, mesh, material);
  return o;
}

void Solid(GameObject& o, const Vec3& size, const Vec3& center = Vec3(0.0f)) {
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = size;
  c.center = center;
}

void AddProp(Engine& engine, Transform& parent, const PropKit& kit, const PropPlacement& p, int index) {
  Pose pose = p.pose;
  switch (p.kind) {
    case PropKind::Fence:
      pose.position.y += 0.3f;
      Place(engine, parent, "fence", pose, 1.0f, kit.fence, (index / 2) % 2 ? kit.fenceRed : kit.fenceWhite);
      break;
    // Bales and tyres, like the fences, are the course's soft edge (its
    // CourseFence), not solid blocks a rider is thrown off against.
    case PropKind::HayBales: {
      pose.position.y += 0.3f;
      Place(engine, parent, "hayBale", pose, 1.0f, kit.bale, kit.straw);
      break;
    }
    case PropKind::Tyres: {
      pose.rotation = pose.rotation * Euler(0, 0, 90);  // lying flat
      pose.position.y += 0.14f;
      Place(engine, parent, "tyre", pose, 1.0f, kit.tyre, kit.rubber);
      break;
    }
    case PropKind::Trees: {
      pose.position.y += 1.2f * p.scale;
      GameObject& trunk = Place(engine, parent, "tree", pose, p.scale, kit.trunk, kit.bark);
      Solid(trunk, {0.45f, 2.4f, 0.45f});
      GameObject& crown = engine.CreateObject("crown", &trunk.transform());
      switch (kit.trees) {
        case TreeKind::Pine:
          crown.transform().SetLocalPosition({0, 3.2f, 0});
          AddMeshRenderer(crown, kit.crown, kit.needles);
          break;
        case TreeKind::Broadleaf:  // a round crown on a short trunk
          crown.transform().SetLocalPosition({0, 2.9f, 0});
          crown.transform().SetLocalScale({1.0f, 0.85f, 1.0f});
          AddMeshRenderer(crown, kit.leaves, kit.needles);
          break;
        case TreeKind::Palm:  // a tall thin trunk, a flat spray of fronds on top
          trunk.transform().SetLocalScale({0.7f * p.scale, 2.6f * p.scale, 0.7f * p.scale});
          trunk.transform().SetPosition(trunk.transform().position() + Vec3(0, 1.9f * p.scale, 0));
          crown.transform().SetLocalPosition({0, 1.3f, 0});
          crown.transform().SetLocalScale({1.4f, 0.4f, 1.4f});
          AddMeshRenderer(crown, kit.frond, kit.needles);
          break;
      }
      break;
    }
    case PropKind::Rocks: {
      GameObject& rock = Place(engine, parent, "rock", pose, p.scale, kit.rock, kit.stone);
      rock.transform().SetLocalScale({1.3f * p.scale, 0.7f * p.scale, 1.0f * p.scale});
      Solid(rock, {1.4f, 1.2f, 1.4f});
      break;
    }
    case PropKind::Banners:
      pose.position.y += 1.1f;
      Place(engine, parent, "banner", pose, 1.0f, kit.banner, index % 2 ? kit.bannerBlue : kit.bannerYellow);
      break;
    case PropKind::FinishArch: {
      // Two posts beside the track and a banner across it.
      GameObject& arch = engine.CreateObject("finishArch", &parent);
      arch.transform().SetPositionAndRotation(pose.position, pose.rotation);
      const float half = 0.5f * 11.0f;
      for (float side : {-1.0f, 1.0f}) {
        GameObject& post = engine.CreateObject("post", &arch.transform());
        post.transform().SetLocalPosition({side * half, 2.5f, 0});
        AddMeshRenderer(post, kit.post, kit.archWhite);
        Solid(post, {0.35f, 5.0f, 0.35f});
      }
      GameObject& beam = engine.CreateObject("beam", &arch.transform());
      beam.transform().SetLocalPosition({0, 5.2f, 0});
      beam.transform().SetLocalScale({2 * half + 0.4f, 1, 1});
      AddMeshRenderer(beam, kit.beam, kit.bannerBlue);
      break;
    }
    case PropKind::Floodlights: {
      // A steel mast, a bank of lamps at the top leaning towards the track.
      GameObject& mast = engine.CreateObject("floodlight", &parent);
      mast.transform().SetPositionAndRotation(pose.position + Vec3(0, 7.0f, 0), pose.rotation);
      AddMeshRenderer(mast, kit.mast, kit.steel);
      Solid(mast, {0.4f, 14.0f, 0.4f});
      GameObject& lamps = engine.CreateObject("lamps", &mast.transform());
      lamps.transform().SetLocalPosition({0, 7.2f, 0.4f});
      lamps.transform().SetLocalRotation(Euler(25, 0, 0));
      AddMeshRenderer(lamps, kit.lamps, kit.light);
      break;
    }
    case PropKind::Ramps: {
      // A plank kicker, its low end dug into the ground, its lip 2.4 m up.
      pose.position.y += 0.9f;
      pose.rotation = pose.rotation * Euler(-16, 0, 0);
      Solid(Place(engine, parent, "ramp", pose, 1.0f, kit.ramp, kit.plank), {4.0f, 1.2f, 7.0f});
      break;
    }
  }
}

// The sea beyond the dunes: one flat sheet from the shore to the horizon.
void AddSea(Engine& engine, const LevelLayout& layout) {
  const TerrainSettings& t = layout.data.terrain;
  const float from = t.size - t.rimWidth * 0.9f, reach = 2400.0f;
  GameObject& sea = engine.CreateObject("sea");
  sea.transform().SetPosition({from + reach * 0.5f, t.seaLevel - 0.5f, t.size * 0.5f});
  AddMeshRenderer(sea, MeshBuilder::Box({reach, 1.0f, reach * 1.5f}),
                  Material::Colored({0.08f, 0.30f, 0.46f, 1}));
}

// Beyond the terrain's edge: a skirt of the pack's ground from every edge
// out to a ring of low hills, so no view from the course looks past the
// land's end. Its inner edge follows the terrain's edge a little below it;
// on the coast it stays under the sea on the sea's side.
void AddSkirt(Engine& engine, const LevelLayout& layout, const PackLook& look) {
  const HeightGrid& g = layout.terrain;
  const TerrainSettings& t = layout.data.terrain;
  const float size = g.size(), step = 20.0f;
  const Vec2 centre(0.5f * size);
  const bool coast = t.shape == TerrainShape::Dunes;
  // The edge, anticlockwise from the south-west corner.
  std::vector<Vec2> edge;
  const int per = std::max(1, static_cast<int>(std::ceil(size / step)));
  const Vec2 corners[5] = {{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}};
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < per; ++k)
      edge.push_back(corners[side] + (corners[side + 1] - corners[side]) * (float(k) / float(per)));
  float mean = 0.0f;
  for (const Vec2& p : edge) mean += g.Sample(p.x, p.y);
  mean /= float(edge.size());
  // Rings out from the edge: metres beyond it, and how far the height goes
  // from the edge's own towards the hills' (above the edge's mean).
  struct Ring {
    float out, toHills, rise;
  };
  const Ring rings[] = {
      {0.0f, 0.0f, -0.15f}, {60.0f, 0.3f, 4.0f}, {300.0f, 0.8f, 25.0f}, {1100.0f, 1.0f, 60.0f}};
  auto mesh = std::make_shared<Mesh>();
  const auto n = static_cast<std::uint32_t>(edge.size());
  for (const Ring& r : rings)
    for (const Vec2& p : edge) {
      const Vec2 away = glm::normalize(p - centre);
      const Vec2 at = p + away * r.out;
      const float h0 = g.Sample(p.x, p.y);
      float h = r.toHills > 0.0f ? h0 + (mean + r.rise - h0) * r.toHills : h0 + r.rise;
      if (coast && p.x >= size - 1.0f) h = std::min(h0, t.seaLevel - 2.0f) - r.out * 0.01f;
      mesh->vertices.push_back({at.x, h, at.y});
    }
  for (std::uint32_t ring = 0; ring + 1 < std::size(rings); ++ring)
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = ring * n + i, b = ring * n + (i + 1) % n, c = a + n, d = b + n;
      mesh->indices.insert(mesh->indices.end(), {a, b, c, b, d, c});
    }
  // Every triangle faces up.
  for (std::size_t k = 0; k + 2 < mesh->indices.size(); k += 3) {
    const Vec3& a = mesh->vertices[mesh->indices[k]];
    const Vec3 up =
        glm::cross(mesh->vertices[mesh->indices[k + 1]] - a, mesh->vertices[mesh->indices[k + 2]] - a);
    if (up.y < 0.0f) std::swap(mesh->indices[k + 1], mesh->indices[k + 2]);
  }
  mesh->name = "skirt";
  mesh->RecalculateNormals();
  mesh->uv.resize(mesh->vertices.size(), Vec2(0.0f));
  mesh->RecalculateBounds();
  const Color& dark = look.terrain.ground.dark;
  const Color& light = look.terrain.ground.light;
  const Color grass{0.5f * (dark.r + light.r), 0.5f * (dark.g + light.g), 0.5f * (dark.b + light.b), 1.0f};
  GameObject& skirt = engine.CreateObject("groundSkirt");
  AddMeshRenderer(skirt, mesh, Material::Colored(grass));
}

// --- what the race reads --------------------------------------------------------

void AddTrigger(Engine& engine, Transform& parent, const char* name, int layer, const Box& box) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.SetLayer(layer);
  o.transform().SetPositionAndRotation(box.center, box.rotation);
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = box.size;
  c.isTrigger = true;
}

Transform& AddPath(Engine& engine, const LevelLayout& layout) {
  // The first node is the group itself; the others hang below it in order.
  GameObject& group = engine.CreateObject("pathGroup");
  group.transform().SetPosition(layout.pathNodes.front().position);
  for (std::size_t i = 1; i < layout.pathNodes.size(); ++i) {
    GameObject& node = engine.CreateObject("node" + std::to_string(i), &group.transform());
    node.transform().SetPosition(layout.pathNodes[i].position);
  }
  return group.transform();
}

}  // namespace

TrackObjects BuildTrackEnvironment(Engine& engine, const LevelLayout& layout) {
  TrackObjects out;
  AddSky(engine, layout.data.weather, out);
  out.terrain = &AddTerrain(engine, layout);

  GameObject& props = engine.CreateObject("props");
  const PackLook look = LookOf(layout.data.weather.biome);
  if (look.sea) AddSea(engine, layout);
  AddSkirt(engine, layout, look);
  const PropKit kit(look);
  int index = 0;
  for (const PropPlacement& p : layout.props) AddProp(engine, props.transform(), kit, p, index++);
  CourseFence& fence = props.AddComponent<CourseFence>();
  for (const FenceLine& f : layout.fences)
    fence.segments.push_back({f.centre, f.along, f.inward, f.halfLength, f.height, f.firm});

  GameObject& zones = engine.CreateObject("respawnZones");
  for (const Box& zone : layout.respawnZones)
    AddTrigger(engine, zones.transform(), "respawnZone", kRespawnLayer, zone);
  GameObject& line = engine.CreateObject("finishLine");
  AddTrigger(engine, line.transform(), "finish", kFinishLayer, layout.finish);
  out.finish = line.transform().GetChild(0) ? &line.transform().GetChild(0)->gameObject() : nullptr;

  out.pathGroup = &AddPath(engine, layout);
  for (std::size_t i = 0; i < layout.startGrid.size(); ++i) {
    GameObject& slot = engine.CreateObject("grid" + std::to_string(i));
    slot.transform().SetPositionAndRotation(layout.startGrid[i].position, layout.startGrid[i].rotation);
    out.grid[i] = &slot.transform();
  }
  return out;
}

}  // namespace moto
