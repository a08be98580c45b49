/*
 * Builds a fixed outdoor scene that puts the renderer's fog, shadows, terrain, primitives, swept
 * meshes and trees before one camera. Placement comes from constants and loop indices, with fixed
 * noise seeds, so only the extra prop count changes the layout. Props near the middle take their
 * height from the pad constant, which the ground generator flattens to; trees sample the finished
 * terrain, so the ground has to exist before them. The track's centreline function ties together
 * the ruts, the mask, the berm and the gap in the trees.
 */
#include "scenes/RenderTestScene.h"

#include <cmath>

#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"

namespace moto {

namespace {

constexpr float kTerrainSize = 320.0f;  // metres; centred on the origin

// Eases from 0 at e0 to 1 at e1 with no slope at either end, so blended ground shows no crease.
// The edges must differ, since their gap is the divisor. Smooth(22, 34, 28) has t = 0.5 and
// returns 0.5.
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The track's centreline x at a given z: a lazy S beside the pad.
float TrackX(float z) { return 15.0f + 7.0f * std::sin(z / 22.0f); }

std::shared_ptr<TerrainData> MakeGround() {
  auto data = std::make_shared<TerrainData>();
  data->size = {kTerrainSize, 60.0f, kTerrainSize};
  // 161 samples a side leave 160 intervals, so the 320 m ground has a point every 2 m.
  data->Resize(161);
  for (int z = 0; z < data->resolution; ++z)
    for (int x = 0; x < data->resolution; ++x) {
      // Grid indices become world metres; the half-size shift has to match the position given to
      // the ground object, or the pad and track drift away from the props.
      const float wx = x * data->cellSizeX() - kTerrainSize * 0.5f,
                  wz = z * data->cellSizeZ() - kTerrainSize * 0.5f;
      const float u = float(x) / (data->resolution - 1), v = float(z) / (data->resolution - 1);
      const float r = std::sqrt(wx * wx + wz * wz);
      // Low noise covers everything, while the tall hills fade in from 70 m and reach full
      // strength at 160 m.
      float h = 1.5f + 5.0f * TileableNoise(u, v, 5, 4, 11) +
                34.0f * Smooth(70.0f, 160.0f, r) * TileableNoise(u, v, 3, 3, 5);
      const float pad = Smooth(22.0f, 34.0f, r);  // flat where the props stand
      // A blend from pad height to natural height: within 22 m the noise cancels out completely,
      // at 28 m half of it is back, and from 34 m on it is untouched.
      h = kRenderTestPadHeight + (h - kRenderTestPadHeight) * pad;
      const float fromTrack = std::abs(wx - TrackX(wz));
      // Full weight within 2.5 m of the centreline, none from 4.5 m. The distance is taken along
      // x, not square to the curve.
      const float track = 1.0f - Smooth(2.5f, 4.5f, fromTrack);
      // Lowered after the pad blend, because the track crosses the pad (x = 15 at z = 0) and
      // flattening later would erase the ruts.
      h -= 0.25f * track;  // ruts sit a little low
      data->SetHeight(x, z, h);
      data->SetMask(x, z, track);
    }
  return data;
}

void AddProp(Engine& engine, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
             const Vec3& position, const Vec3& euler = Vec3(0.0f), const Vec3& scale = Vec3(1.0f)) {
  GameObject& o = engine.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  AddMeshRenderer(o, std::move(mesh), std::move(material));
}

void AddEnvironment(Engine& engine) {
  GameObject& settings = engine.CreateObject(objectnames::kRenderSettings);
  Environment& e = settings.AddComponent<RenderSettings>().environment;
  e.fogStart = 35.0f;
  e.fogEnd = 320.0f;
  GameObject& sun = engine.CreateObject(objectnames::kSun);
  sun.transform().SetEulerAngles({34.0f, 58.0f, 0.0f});
  Light& light = sun.AddComponent<Light>();
  light.intensity = 1.05f;
  light.shadowStrength = 0.8f;
  GameObject& cam = engine.CreateObject(objectnames::kMainCamera);
  cam.tag = "MainCamera";
  cam.transform().SetPosition({1.0f, kRenderTestPadHeight + 3.4f, -15.0f});
  // Aims from the current position, so the position is set first.
  cam.transform().LookAt({2.0f, kRenderTestPadHeight + 1.2f, 6.0f});
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  // The farthest terrain corner is roughly 240 m from the camera, so the whole ground stays inside
  // this range.
  camera.farClipPlane = 600.0f;
}

Terrain& AddGround(Engine& engine) {
  GameObject& ground = engine.CreateObject(objectnames::kTerrain);
  ground.SetLayer(kGroundLayer);
  // The terrain extends from its corner, so half a side back on x and z centres it on the origin.
  ground.transform().SetPosition({-kTerrainSize * 0.5f, 0.0f, -kTerrainSize * 0.5f});
  Terrain& terrain = ground.AddComponent<Terrain>();
  terrain.terrainData = MakeGround();
  terrain.detailObjectDensity = 0.8f;
  terrain.detailObjectDistance = 45.0f;
  return terrain;
}

void AddPrimitives(Engine& engine) {
  const float g = kRenderTestPadHeight;
  auto red = Material::Colored({0.80f, 0.18f, 0.12f, 1});
  red->specular = 0.3f;
  // The 3 m box is centred 1.5 m up, which rests its base on the pad; the other upright primitives
  // are raised by half their height in the same way.
  AddProp(engine, "ShadowCaster", MeshBuilder::Box({2.0f, 3.0f, 2.0f}), red, {-4.0f, g + 1.5f, 2.0f},
          {0, 15, 0});
  auto blue = Material::Colored({0.15f, 0.35f, 0.85f, 1});
  blue->specular = 0.5f;
  AddProp(engine, "Sphere", MeshBuilder::Sphere(1.0f, 24, 16), blue, {4.0f, g + 1.0f, 5.0f});
  AddProp(engine, "Cylinder", MeshBuilder::Cylinder(0.6f, 2.2f, 20),
          Material::Colored({0.95f, 0.78f, 0.15f, 1}), {7.5f, g + 1.1f, 10.0f});
  AddProp(engine, "Capsule", MeshBuilder::Capsule(0.5f, 2.0f, 16, 6),
          Material::Colored({0.25f, 0.7f, 0.35f, 1}), {-9.0f, g + 1.0f, 10.0f});
  auto orange = Material::Colored({1.0f, 0.45f, 0.05f, 1});
  for (int i = 0; i < 4; ++i)
    AddProp(engine, "Cone", MeshBuilder::Cone(0.3f, 0.8f, 16), orange,
            {-1.0f + 2.2f * i, g + 0.4f, -5.0f + 0.4f * i});
  auto rubber = Material::Colored({0.10f, 0.10f, 0.11f, 1});
  rubber->specular = 0.15f;
  // The scale enlarges the 0.33 radius too, so the centre goes up by 0.33 * 2.6 = 0.858 m for the
  // tread to touch the pad.
  AddProp(engine, "Tyre", MeshBuilder::Tyre(), rubber, {1.2f, g + 0.33f * 2.6f, -7.5f}, {0, 35, 0},
          Vec3(2.6f));
  // The upright tyre's rim and hub: cylinders turned onto its axle (x).
  auto metal = Material::Colored({0.72f, 0.74f, 0.78f, 1});
  metal->specular = 0.8f;
  // The 90 degree roll lays the cylinder along the axle and the 35 degree yaw follows the tyre.
  // Its sizes carry the 2.6 factor themselves because no scale is passed.
  AddProp(engine, "Rim", MeshBuilder::Cylinder(0.22f * 2.6f, 0.07f * 2.6f, 28), metal,
          {1.2f, g + 0.33f * 2.6f, -7.5f}, {0, 35, 90});
  AddProp(engine, "Hub", MeshBuilder::Cylinder(0.06f * 2.6f, 0.16f * 2.6f, 12), metal,
          {1.2f, g + 0.33f * 2.6f, -7.5f}, {0, 35, 90});
  AddProp(engine, "TyreFlat", MeshBuilder::Tyre(), rubber, {-3.5f, g + 0.15f, -6.5f}, {0, 0, 90}, Vec3(2.6f));
}

void AddTrackside(Engine& engine) {
  const float g = kRenderTestPadHeight;
  // Course tape on posts along a spline: a vertical ribbon.
  std::vector<Vec3> posts;
  for (int i = 0; i < 7; ++i)
    posts.push_back({9.0f + 0.8f * std::sin(i * 0.9f), g + 0.9f, -10.0f + 5.5f * i});
  auto white = Material::Colored({0.95f, 0.95f, 0.92f, 1});
  auto post = MeshBuilder::Cylinder(0.05f, 1.0f, 8);
  // The spline points are at tape height, 0.9 m; a 1 m post centred 0.4 m lower stands on the pad
  // and rises 0.1 m above the tape's line.
  for (const Vec3& p : posts) AddProp(engine, "Post", post, white, p - Vec3(0, 0.4f, 0));
  auto tape = Material::Colored({0.95f, 0.2f, 0.15f, 1});
  // The ribbon has no thickness, so it needs both faces drawn to be seen from either side.
  tape->doubleSided = true;
  AddProp(engine, "Tape", MeshBuilder::Ribbon(SampleSpline(posts, 8), 0.12f, kRight), tape, Vec3(0.0f));
  // A berm on the far side of the track: a trapezoid swept along it.
  std::vector<Vec3> line;
  for (int i = 0; i <= 16; ++i) {
    const float z = -8.0f + 4.0f * i;
    // The line starts 0.6 m under pad level, which buries the berm's foot and leaves about 1.1 m
    // of its 1.7 m peak showing there.
    line.push_back({TrackX(z) + 4.5f, g - 0.6f, z});
  }
  auto dirt = std::make_shared<Material>();
  dirt->color = {0.58f, 0.43f, 0.29f, 1};
  dirt->mainTexture = MakeNoiseTexture({128, 16, 4, 1.5f, {0.6f, 0.5f, 0.4f, 1}, {1, 1, 1, 1}, 3});
  dirt->textureScale = {0.5f, 0.25f};
  AddProp(engine, "Berm",
          MeshBuilder::Extrude(line, {{-1.6f, 0}, {-0.6f, 1.5f}, {0.6f, 1.7f}, {1.6f, 0}}, false), dirt,
          Vec3(0.0f));
}

// Low-poly pines around the valley, planted on the ground.
void AddTrees(Engine& engine, Terrain& terrain) {
  auto needles = Material::Colored({0.16f, 0.38f, 0.17f, 1});
  auto bark = Material::Colored({0.35f, 0.24f, 0.15f, 1});
  auto crown = MeshBuilder::Cone(1.8f, 5.0f, 8);
  auto trunk = MeshBuilder::Cylinder(0.25f, 1.6f, 6);
  for (int i = 0; i < 40; ++i) {
    // Turning by about 137.5 degrees, the golden angle, spreads the trees around without visible
    // spokes, while the radius grows unevenly from 30 m.
    const float a = i * 2.39996f, r = 30.0f + 4.0f * (i % 9) + 1.7f * i;
    const Vec3 p{std::cos(a) * r, 0.0f, std::sin(a) * r + 20.0f};
    // Trees within 7 m of the centreline are dropped, not moved, so fewer than 40 may be planted.
    if (std::abs(p.x - TrackX(p.z)) < 7.0f) continue;
    const float y = terrain.SampleHeight(p);
    const float s = 0.8f + 0.05f * (i % 7);
    AddProp(engine, "TreeTrunk", trunk, bark, {p.x, y + 0.8f * s, p.z}, Vec3(0.0f), Vec3(s));
    // The crown's centre is the trunk's 1.6 m plus half of its own 5 m, less 0.2 m so that it
    // overlaps the trunk. At s = 1 that is 3.9 m up, with the crown's base at 1.4 m.
    AddProp(engine, "TreeCrown", crown, needles, {p.x, y + (1.6f + 2.5f) * s - 0.2f, p.z},
            Vec3(0, i * 37.0f, 0), Vec3(s));
  }
}

void AddExtraProps(Engine& engine, int count) {
  const std::shared_ptr<Mesh> meshes[] = {MeshBuilder::Box(Vec3(0.6f)), MeshBuilder::Cone(0.3f, 0.8f, 12),
                                          MeshBuilder::Sphere(0.4f, 12, 8),
                                          MeshBuilder::Cylinder(0.4f, 0.7f, 12)};
  const std::shared_ptr<Material> materials[] = {Material::Colored({0.9f, 0.9f, 0.2f, 1}),
                                                 Material::Colored({0.2f, 0.6f, 0.9f, 1}),
                                                 Material::Colored({0.9f, 0.3f, 0.6f, 1})};
  for (int i = 0; i < count; ++i) {
    // Rows of 25 run back from z = 2: prop 30 is sixth in the second row, at x = -8, z = 4.
    const float x = -14.0f + float(i % 25) * 1.2f, z = 2.0f + float(i / 25) * 2.0f;
    // The mesh changes with every prop and the material after every four, so all 12 pairings
    // appear before one repeats. The meshes and materials are shared between props, and a count of
    // zero adds none.
    AddProp(engine, "Prop", meshes[i % 4], materials[(i / 4) % 3], {x, kRenderTestPadHeight + 0.4f, z},
            {0, float(i * 29 % 360), 0});
  }
}

}  // namespace

void BuildRenderTestScene(Engine& engine, int extraProps) {
  AddEnvironment(engine);
  Terrain& terrain = AddGround(engine);
  AddPrimitives(engine);
  AddTrackside(engine);
  AddTrees(engine, terrain);
  AddExtraProps(engine, extraProps);
}

}  // namespace moto
