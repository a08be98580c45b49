/*
 * Turns one generated career level into a night storm view without its race. The layout feeds
 * everything: its height grid becomes the terrain, its props the trees and rocks, its path nodes
 * the camera's place and aim, and its weather the rain and lightning. The camera has to exist
 * before the storm, which is attached to it. The terrain step is also callable from outside, with
 * a coarser or finer sampling.
 */
#include "scenes/StormTestScene.h"

#include <algorithm>

#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "effects/Storm.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"
#include "scenes/level/LevelGenerator.h"
#include "scenes/level/LevelLayout.h"

namespace moto {

namespace {

// Path nodes (4 m apart) from the start to where the camera stands, and
// how far ahead it looks.
constexpr int kCameraNode = 6;
// Counted from the camera's node: 12 nodes of 4 m put the target about 48 m down the path.
constexpr int kLookAhead = 12;

void AddNight(Engine& engine) {
  engine.CreateObject(objectnames::kRenderSettings).AddComponent<RenderSettings>().environment =
      StormNightEnvironment();
  GameObject& moon = engine.CreateObject("Moon");
  moon.transform().SetEulerAngles({38.0f, 130.0f, 0.0f});
  Light& light = moon.AddComponent<Light>();
  light.color = {0.55f, 0.62f, 0.85f, 1.0f};
  light.intensity = 0.22f;
  light.shadowStrength = 0.6f;
}

Camera& AddCamera(Engine& engine, const LevelLayout& layout) {
  const auto& nodes = layout.pathNodes;
  // Both indices stop at the last node, so a short path still gives valid ones: with 10 nodes the
  // camera stands at 6 and looks at 9, not 18. The path must hold at least one node, as size() - 1
  // is unsigned.
  const std::size_t at = std::min<std::size_t>(kCameraNode, nodes.size() - 1);
  const std::size_t ahead = std::min<std::size_t>(at + kLookAhead, nodes.size() - 1);
  GameObject& cam = engine.CreateObject(objectnames::kMainCamera);
  cam.tag = "MainCamera";
  cam.transform().SetPosition(nodes[at].position + Vec3(0.0f, 2.4f, 0.0f));
  cam.transform().LookAt(nodes[ahead].position + Vec3(0.0f, 0.8f, 0.0f));
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.farClipPlane = 700.0f;
  return camera;
}

// Low-poly pines and boulders where the layout puts them.
void AddProps(Engine& engine, const LevelLayout& layout) {
  auto needles = Material::Colored({0.10f, 0.22f, 0.12f, 1});
  auto bark = Material::Colored({0.28f, 0.20f, 0.13f, 1});
  auto stone = Material::Colored({0.42f, 0.42f, 0.44f, 1});
  // Meshes and materials are made once and shared by every copy; size differences come from each
  // object's scale.
  auto crown = MeshBuilder::Cone(1.8f, 5.5f, 8);
  auto trunk = MeshBuilder::Cylinder(0.25f, 1.6f, 6);
  auto rock = MeshBuilder::Sphere(1.0f, 7, 5);
  for (const PropPlacement& p : layout.props) {
    const Vec3 at = p.pose.position;
    const float s = p.scale;
    // Kinds other than trees and rocks are passed over, so fences, banners and the like do not
    // appear here.
    if (p.kind == PropKind::Trees) {
      GameObject& t = engine.CreateObject("TreeTrunk");
      // Half the trunk's 1.6 m height, scaled with the tree: at s = 1.5 the lift is 1.2 m. Trunk
      // and crown are separate root objects, so each needs the scale applied to its own offset and
      // size.
      t.transform().SetPosition(at + Vec3(0.0f, 0.8f * s, 0.0f));
      t.transform().SetLocalScale(Vec3(s));
      AddMeshRenderer(t, trunk, bark);
      GameObject& c = engine.CreateObject("TreeCrown");
      c.transform().SetPositionAndRotation(at + Vec3(0.0f, 4.2f * s, 0.0f), p.pose.rotation);
      c.transform().SetLocalScale(Vec3(s));
      AddMeshRenderer(c, crown, needles);
    } else if (p.kind == PropKind::Rocks) {
      GameObject& r = engine.CreateObject("Rock");
      r.transform().SetPositionAndRotation(at, p.pose.rotation);
      r.transform().SetLocalScale(Vec3(1.4f * s, 0.8f * s, 1.1f * s));
      AddMeshRenderer(r, rock, stone);
    }
  }
}

}  // namespace

Terrain& AddLayoutTerrain(Engine& engine, const LevelLayout& layout, int step) {
  const HeightGrid& g = layout.terrain;
  step = std::max(1, step);
  // Counts the samples kept per side, both ends included: 257 samples at step 2 give 129. If the
  // step does not divide evenly, the remainder at the far edge is dropped.
  const int n = (g.samplesPerSide - 1) / step + 1;
  // Starting from 1 keeps the terrain's vertical size above zero even when the ground is flat at
  // height 0.
  float top = 1.0f;
  for (float h : g.heights) top = std::max(top, h);
  auto data = std::make_shared<TerrainData>();
  // Built from the kept samples, not the full grid, so points stay at their true spacing when the
  // far edge is cut short.
  data->size = {float(n - 1) * step * g.spacing, top, float(n - 1) * step * g.spacing};
  data->Resize(n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The source grid is row by row at full resolution: with 257 samples per side and step 2, i
      // = 3, j = 1 reads index 2 * 257 + 6 = 520.
      const std::size_t k = std::size_t(j * step) * std::size_t(g.samplesPerSide) + std::size_t(i * step);
      data->SetHeight(i, j, g.heights[k]);
      data->SetMask(i, j, float(g.trackMask[k]) / 255.0f);
    }
  GameObject& ground = engine.CreateObject(objectnames::kTerrain);
  ground.SetLayer(kGroundLayer);
  Terrain& terrain = ground.AddComponent<Terrain>();
  terrain.terrainData = data;
  terrain.detailObjectDensity = 0.7f;
  terrain.detailObjectDistance = 40.0f;
  return terrain;
}

void BuildStormTestScene(Engine& engine) {
  const LevelLayout layout = LayOutLevel(GenerateLevel(kStormTestLevel, LevelKind::Career));
  AddNight(engine);
  AddLayoutTerrain(engine, layout);
  AddProps(engine, layout);
  Camera& camera = AddCamera(engine, layout);
  StormSettings storm;
  storm.rain = layout.data.weather.rain;
  storm.lightning = layout.data.weather.lightning;
  // Livelier than a race's storm, so a visitor sees a flash within seconds.
  storm.offMin = 2.0f;
  storm.offMax = 8.0f;
  AddStorm(engine, camera, storm);
}

}  // namespace moto
