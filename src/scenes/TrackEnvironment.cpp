#include "scenes/TrackEnvironment.h"

#include <algorithm>
#include <cmath>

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

// --- the ground ---------------------------------------------------------------

Color BiomeTint(Biome b) {
  switch (b) {
    case Biome::Valley:
      return {1.0f, 1.0f, 1.0f, 1};
    case Biome::Quarry:
      return {1.08f, 0.92f, 0.72f, 1};
    case Biome::Coast:
      return {1.10f, 1.02f, 0.80f, 1};
    case Biome::Forest:
      return {0.78f, 0.92f, 0.76f, 1};
    case Biome::Mountain:
      return {0.86f, 0.88f, 0.92f, 1};
  }
  return {1, 1, 1, 1};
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
  terrain.material = MakeTerrainMaterial(layout.data.terrain.seed);
  terrain.material->color = BiomeTint(layout.data.weather.biome);
  return go;
}

// --- props ----------------------------------------------------------------------

// One mesh and material per kind of prop, shared by all of its copies so the
// renderer draws them instanced.
struct PropKit {
  std::shared_ptr<Mesh> fence = MeshBuilder::Box({0.05f, 0.55f, 4.8f});
  std::shared_ptr<Mesh> bale = MeshBuilder::Box({0.6f, 0.6f, 1.2f});
  // Worn-smooth tyres in stacks: no tread blocks, a coarse profile (the
  // thirty or so beside a track were a quarter of a frame's triangles).
  std::shared_ptr<Mesh> tyre = MeshBuilder::Tyre({0.45f, 0.28f, 0.25f, 6, 0.0f, 2});
  std::shared_ptr<Mesh> trunk = MeshBuilder::Cylinder(0.22f, 2.4f, 8);
  std::shared_ptr<Mesh> crown = MeshBuilder::Cone(1.7f, 5.0f, 9);
  std::shared_ptr<Mesh> rock = MeshBuilder::Sphere(0.9f, 9, 6);
  std::shared_ptr<Mesh> banner = MeshBuilder::Box({0.06f, 0.9f, 3.2f});
  std::shared_ptr<Mesh> post = MeshBuilder::Box({0.35f, 5.0f, 0.35f});
  std::shared_ptr<Mesh> beam = MeshBuilder::Box({1.0f, 0.8f, 0.5f});
  std::shared_ptr<Material> fenceRed = Material::Colored({0.85f, 0.12f, 0.10f, 1});
  std::shared_ptr<Material> fenceWhite = Material::Colored({0.92f, 0.92f, 0.90f, 1});
  std::shared_ptr<Material> straw = Material::Colored({0.86f, 0.74f, 0.38f, 1});
  std::shared_ptr<Material> rubber = Material::Colored({0.10f, 0.10f, 0.11f, 1});
  std::shared_ptr<Material> bark = Material::Colored({0.36f, 0.25f, 0.16f, 1});
  std::shared_ptr<Material> needles = Material::Colored({0.16f, 0.36f, 0.18f, 1});
  std::shared_ptr<Material> stone = Material::Colored({0.50f, 0.49f, 0.47f, 1});
  std::shared_ptr<Material> bannerBlue = Material::Colored({0.10f, 0.30f, 0.80f, 1});
  std::shared_ptr<Material> bannerYellow = Material::Colored({0.95f, 0.78f, 0.10f, 1});
  std::shared_ptr<Material> archWhite = Material::Colored({0.95f, 0.95f, 0.95f, 1});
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
      crown.transform().SetLocalPosition({0, 3.2f, 0});
      AddMeshRenderer(crown, kit.crown, kit.needles);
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
  }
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
  const PropKit kit;
  int index = 0;
  for (const PropPlacement& p : layout.props) AddProp(engine, props.transform(), kit, p, index++);
  CourseFence& fence = props.AddComponent<CourseFence>();
  for (const FenceLine& f : layout.fences)
    fence.segments.push_back({f.centre, f.along, f.inward, f.halfLength, f.height});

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
