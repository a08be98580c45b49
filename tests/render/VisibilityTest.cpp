// The headless renderer: no GL at all, the same components, and a CPU
// frustum test behind Renderer::isVisible.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Terrain.h"

namespace moto {
namespace {

// A camera at the origin looking along +z, and a box factory.
class HeadlessScene : public ::testing::Test {
 protected:
  HeadlessScene() {
    engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<Camera>();
    camera->farClipPlane = 100.0f;
  }
  MeshRenderer& Box(const Vec3& at, int layer = 0) {
    GameObject& o = engine.CreateObject("Box");
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    return AddMeshRenderer(o, MeshBuilder::Box(Vec3(1)), Material::Colored({1, 0, 0, 1}));
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(HeadlessScene, VisibilityFollowsTheViewVolume) {
  struct Case {
    const char* what;
    Vec3 at;
    bool visible;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, true},
      {"behind the camera", {0, 0, -10}, false},
      {"beyond the far plane", {0, 0, 150}, false},
      {"nearer than the near plane but overlapping it", {0, 0, 0.4f}, true},
      {"far off to the side", {60, 0, 10}, false},
      {"at the edge of the view, partly inside", {6.2f, 0, 10}, true},
  };
  std::vector<MeshRenderer*> boxes;
  for (const Case& c : cases) boxes.push_back(&Box(c.at));
  engine.Frame(1.0f / 60.0f);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    EXPECT_EQ(boxes[i]->isVisible(), cases[i].visible) << cases[i].what;
  EXPECT_TRUE(RenderSystem::Of(engine)->headless());
}

TEST_F(HeadlessScene, CulledLayerDisabledRendererAndInactiveObjectAreNotVisible) {
  MeshRenderer& culled = Box({0, 0, 10}, 30);
  MeshRenderer& disabled = Box({1, 0, 10});
  MeshRenderer& inactive = Box({-1, 0, 10});
  MeshRenderer& shadowOnly = Box({2, 0, 10});
  camera->cullingMask &= ~(1u << 30);
  disabled.SetEnabled(false);
  inactive.gameObject().SetActive(false);
  shadowOnly.shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(culled.isVisible());
  EXPECT_FALSE(disabled.isVisible());
  EXPECT_FALSE(inactive.isVisible());
  EXPECT_TRUE(shadowOnly.isVisible());  // in view; it is drawn into the shadow map only
  // Turning the camera round hides what was in front; re-enabling shows it.
  disabled.SetEnabled(true);
  camera->transform().SetEulerAngles({0, 180, 0});
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(disabled.isVisible());
  camera->transform().SetEulerAngles({0, 0, 0});
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(disabled.isVisible());
}

TEST_F(HeadlessScene, SecondCameraSeesWhatTheFirstDoesNot) {
  MeshRenderer& behind = Box({0, 0, -10});
  GameObject& back = engine.CreateObject("BackCamera");
  back.transform().SetEulerAngles({0, 180, 0});
  Camera& mirror = back.AddComponent<Camera>();
  mirror.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  mirror.depth = 1;
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(behind.isVisible());
  mirror.SetEnabled(false);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(behind.isVisible());
}

TEST_F(HeadlessScene, ScreenPointsLandInTheCamerasViewport) {
  Screen screen;  // 1280 x 720
  camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  const Vec3 centre = camera->WorldToScreenPoint({0, 0, 10}, screen);
  EXPECT_NEAR(centre.x, 960.0f, 0.5f);
  EXPECT_NEAR(centre.y, 360.0f, 0.5f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // +x is to the right and +y up in a left-handed view.
  const Vec3 upRight = camera->WorldToScreenPoint({1, 1, 10}, screen);
  EXPECT_GT(upRight.x, centre.x);
  EXPECT_GT(upRight.y, centre.y);
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}, screen).z, 0.0f);
}

TEST_F(HeadlessScene, SkinnedMeshFollowsItsBone) {
  GameObject& bone = engine.CreateObject("Bone");
  GameObject& body = engine.CreateObject("Body");
  auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
  skinned.sharedMesh = MeshBuilder::Box(Vec3(1));
  skinned.sharedMesh->boneWeights.assign(skinned.sharedMesh->vertices.size(), BoneWeight{});
  skinned.sharedMesh->bindposes = {Mat4(1.0f)};
  skinned.bones = {&bone.transform()};
  skinned.material = Material::Colored({1, 1, 1, 1});
  bone.transform().SetPosition({0, 0, 10});
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(skinned.isVisible());
  EXPECT_NEAR(skinned.worldBounds().center().z, 10.0f, 1e-4f);
  bone.transform().SetPosition({0, 0, -10});  // the mesh goes with its bone, behind the camera
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(skinned.isVisible());
}

// What game logic reads may not change with the window or the quality: a
// box beyond the lowest quality's draw distance, and one at the side of a
// 16:9 view that a 4:3 or portrait window does not show, keep their answer.
TEST_F(HeadlessScene, VisibilityIsTheSameAtEveryScreenAndQuality) {
  struct Case {
    const char* what;
    Vec3 at;
    bool visible;
  } cases[] = {
      {"beyond half the far plane (the lowest draw distance)", {0, 0, 80}, true},
      {"at the side of a 16:9 view, outside a 4:3 one", {18, 0, 20}, true},
      {"beyond the side of a 16:9 view", {22, 0, 20}, false},
      {"beyond the camera's far plane", {0, 0, 102}, false},
  };
  std::vector<MeshRenderer*> boxes;
  for (const Case& c : cases) boxes.push_back(&Box(c.at));
  RenderSystem& renderer = *RenderSystem::Of(engine);
  const std::pair<int, int> screens[] = {{1280, 720}, {800, 600}, {600, 800}, {1, 1}};
  for (const auto& [width, height] : screens)
    for (int quality : {0, 3}) {
      engine.screen().width = width;
      engine.screen().height = height;
      renderer.quality().SetQualityLevel(quality, true);
      engine.Frame(1.0f / 60.0f);
      for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->isVisible(), cases[i].visible)
            << cases[i].what << " at " << width << "x" << height << ", quality " << quality;
    }
}

// The bounds that visibility uses hold the skinned mesh in every pose, from
// the bones alone, and stay close to it (a box's corners reach sqrt(3)
// times its half size from its centre).
TEST_F(HeadlessScene, SkinnedVisibilityBoundsHoldTheSkinnedMesh) {
  GameObject& boneA = engine.CreateObject("BoneA");
  GameObject& boneB = engine.CreateObject("BoneB");
  GameObject& body = engine.CreateObject("Body");
  body.transform().SetPosition({0, 0, 5});
  auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
  skinned.sharedMesh = MeshBuilder::Box(Vec3(1, 2, 1));
  Mesh& mesh = *skinned.sharedMesh;
  // The upper half follows bone A, the lower half bone B.
  mesh.boneWeights.clear();
  for (const Vec3& v : mesh.vertices)
    mesh.boneWeights.push_back(v.y > 0.0f ? BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}
                                          : BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}});
  mesh.bindposes = {glm::translate(Mat4(1.0f), Vec3(0, -1, 0)), glm::translate(Mat4(1.0f), Vec3(0, 1, 0))};
  skinned.bones = {&boneA.transform(), &boneB.transform()};
  struct Pose {
    const char* what;
    Vec3 a, b;       // bone positions
    Vec3 aEuler;     // bone A's rotation, degrees
    float bScale;    // bone B's uniform scale
    bool loseBoneB;  // bone B destroyed: its vertices stay on the body
  } poses[] = {
      {"bind pose", {0, 1, 5}, {0, -1, 5}, {0, 0, 0}, 1.0f, false},
      {"bones far apart", {3, 4, 5}, {-2, -6, 9}, {0, 0, 0}, 1.0f, false},
      {"bone A turned", {0, 1, 5}, {0, -1, 5}, {30, 45, 90}, 1.0f, false},
      {"bone B scaled up", {0, 1, 5}, {0, -1, 5}, {0, 0, 0}, 3.0f, false},
      {"bone B lost", {0, 1, 5}, {0, -1, 5}, {0, 0, 0}, 1.0f, true},
  };
  for (const Pose& p : poses) {
    boneA.transform().SetPosition(p.a);
    boneA.transform().SetEulerAngles(p.aEuler);
    boneB.transform().SetPosition(p.b);
    boneB.transform().SetLocalScale(Vec3(p.bScale));
    if (p.loseBoneB) {
      engine.Destroy(boneB);
      engine.Frame(1.0f / 60.0f);
    }
    skinned.Skin();
    const Bounds drawn = skinned.worldBounds();
    const Bounds seen = skinned.visibilityBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(seen.min[axis], drawn.min[axis] + 1e-4f) << p.what << ", axis " << axis;
      EXPECT_GE(seen.max[axis], drawn.max[axis] - 1e-4f) << p.what << ", axis " << axis;
    }
    EXPECT_LT(glm::length(seen.size()), 2.0f * glm::length(drawn.size()) + 1.0f) << p.what;
  }
}

// A poser of a three-bone chain for the test below: its reach is the chain
// added up, and it counts the reads it is asked to finish a pose for.
class ChainPoser : public Behaviour, public BonePoser {
 public:
  Transform* armature = nullptr;
  float chain = 0.0f;  // m: the bones' offsets added up
  int completes = 0;
  void CompleteBonePose() override { ++completes; }
  bool BoneReach(Mat4& frame, float& radius) const override {
    frame = armature->localToWorldMatrix();
    radius = chain;
    return true;
  }
};

// The in-view test settles what it can from the poser's sphere: it must
// give the answer the bones give, at every place across the view's edges,
// and read the bones only near an edge.
TEST_F(HeadlessScene, AConservativeBoxGivesTheBonesAnswerAndSparesMostReads) {
  GameObject& armature = engine.CreateObject("Armature");
  Transform* bone = &armature.transform();
  std::vector<Ref<Transform>> bones;
  for (int i = 0; i < 3; ++i) {
    GameObject& b = engine.CreateObject("Bone", bone);
    b.transform().SetLocalPosition(Vec3(0.0f, i == 0 ? 0.9f : 0.5f, 0.0f));
    bones.emplace_back(&b.transform());
    bone = &b.transform();
  }
  auto mesh = MeshBuilder::Box(Vec3(0.3f, 0.5f, 0.3f));
  mesh->boneWeights.clear();
  for (std::size_t v = 0; v < mesh->vertices.size(); ++v)
    mesh->boneWeights.push_back(BoneWeight{{static_cast<int>(v % 3), 0, 0, 0}, {1, 0, 0, 0}});
  mesh->bindposes.assign(3, Mat4(1.0f));
  ChainPoser& poser = armature.AddComponent<ChainPoser>();
  poser.armature = &armature.transform();
  poser.chain = 0.9f + 0.5f + 0.5f;
  const auto add = [&](bool posed) -> SkinnedMeshRenderer& {
    auto& r = engine.CreateObject(posed ? "posed" : "exact").AddComponent<SkinnedMeshRenderer>();
    r.sharedMesh = mesh;
    r.bones = bones;
    r.material = Material::Colored({1, 1, 1, 1});
    if (posed) r.SetBonePoser(poser, poser);
    return r;
  };
  SkinnedMeshRenderer& posed = add(true);
  SkinnedMeshRenderer& exact = add(false);
  engine.Frame(1.0f / 60.0f);
  // From the middle of the view out across its right edge, at distances
  // from behind the camera and across the near plane to across the far one
  // (100 m), the limbs bent a different way at every place, or held
  // straight out towards the edge (where a box too small would show).
  int places = 0, seen = 0;
  const auto at = [&](float x, float z, int pose) {
    armature.transform().SetPosition(Vec3(x * std::max(std::abs(z), 3.0f), 0.0f, z));
    // Poses 1 and 2 hold the chain out along -x and +x, 3 towards the camera.
    armature.transform().SetEulerAngles(pose == 3 ? Vec3(-90.0f, 0.0f, 0.0f)
                                                  : Vec3(0.0f, 0.0f,
                                                         pose == 1   ? -90.0f
                                                         : pose == 2 ? 90.0f
                                                                     : 0.0f));
    for (std::size_t i = 0; i < bones.size(); ++i) {
      const float k = static_cast<float>(i);
      bones[i]->SetLocalEulerAngles(pose == 0 ? Vec3(37.0f * x + 11.0f * k, 53.0f * z, 90.0f * k)
                                              : Vec3(0.0f));
    }
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(posed.isVisible(), exact.isVisible()) << "x " << x << ", z " << z << ", pose " << pose;
    ++places;
    seen += exact.isVisible() ? 1 : 0;
  };
  for (float x = 0.0f; x <= 2.0f; x += 0.05f)
    for (const float z : {-6.0f, 0.2f, 5.0f, 10.0f, 40.0f, 70.0f, 99.5f}) at(x, z, places % 3);
  EXPECT_GT(seen, places / 5);
  EXPECT_LT(seen, places * 4 / 5);
  EXPECT_GT(poser.completes, 0);           // the places across an edge read the bones
  EXPECT_LT(poser.completes, places / 2);  // the rest did not
  // Finely across the edge at 10 m, and across the far plane with the chain
  // reaching back into the view (the box is as deep as the sphere there).
  for (float x = 0.9f; x <= 1.3f; x += 0.004f) at(x, 10.0f, places % 3);
  for (float z = 100.0f; z <= 103.0f; z += 0.01f) at(0.0f, z, 3);
}

TEST(QualitySettings, LevelsByIndexClampAndKeepAntiAliasingUnlessAsked) {
  QualitySettings q;
  ASSERT_GE(q.levels().size(), 4u);
  q.SetQualityLevel(3, true);
  const int highAa = q.current().antiAliasing;
  q.SetQualityLevel(0, false);
  EXPECT_EQ(q.GetQualityLevel(), 0);
  EXPECT_EQ(q.current().antiAliasing, highAa);  // the expensive change waits
  EXPECT_EQ(q.current().shadowResolution, q.levels()[0].shadowResolution);
  q.SetQualityLevel(99, true);
  EXPECT_EQ(q.GetQualityLevel(), static_cast<int>(q.levels().size()) - 1);
  q.SetQualityLevel(-4, true);
  EXPECT_EQ(q.GetQualityLevel(), 0);
  EXPECT_EQ(q.current().antiAliasing, q.levels()[0].antiAliasing);
}

TEST(Terrain, HeightsInterpolateAndDetailFollowsDensity) {
  Engine engine;
  GameObject& o = engine.CreateObject("Terrain");
  o.transform().SetPosition({-10, 1, -10});
  Terrain& t = o.AddComponent<Terrain>();
  t.terrainData = std::make_shared<TerrainData>();
  t.terrainData->size = {20, 10, 20};
  t.terrainData->Resize(21);  // 1 m cells
  t.terrainData->SetHeight(10, 10, 4.0f);
  EXPECT_NEAR(t.SampleHeight({0, 50, 0}), 5.0f, 1e-4f);    // 1 (origin) + 4
  EXPECT_NEAR(t.SampleHeight({0.5f, 0, 0}), 3.0f, 1e-4f);  // halfway down to the next sample
  auto tufts = [&](float scale) {
    std::size_t n = 0;
    for (const TerrainChunk& c : t.Chunks(scale)) n += c.detail ? c.detail->vertices.size() : 0;
    return n;
  };
  t.detailObjectDensity = 1.0f;
  const std::size_t full = tufts(1.0f);
  EXPECT_GT(full, 0u);
  EXPECT_LT(tufts(0.25f), full);
  EXPECT_EQ(tufts(0.0f), 0u);
  t.detailObjectDensity = 0.0f;
  EXPECT_EQ(tufts(1.0f), 0u);
}

}  // namespace
}  // namespace moto
