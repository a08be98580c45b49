// The real window and renderer under Xvfb with Mesa's software renderer, on
// an OpenGL 3.3 core and an OpenGL ES 3.0 context: the "render_test" scene
// shows sky above and ground below, shadows darken the ground, culled
// layers stay out, and a second camera draws only inside its viewport.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Window.h"
#include "scenes/RenderTestScene.h"
#include "scenes/Scenes.h"

namespace moto {
namespace {

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool IsMagenta(const Color& c) { return c.r > 0.8f && c.b > 0.8f && c.g < 0.25f; }

class ScreenshotTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./test.sh, which starts Xvfb";
    WindowSettings settings;
    settings.gles = GetParam();
    settings.vsync = false;
    std::string error;
    ASSERT_TRUE(window_.Open(settings, &error)) << error;
    auto backend = std::make_unique<GlBackend>(window_);
    ASSERT_TRUE(backend->Init(&error)) << error;
    gl = backend.get();
    engine = std::make_unique<Engine>();
    window_.UpdateScreen(*engine);
    engine->AddSystem<WindowSystem>(system_order::kWindow, *engine, window_);
    renderer = &engine->AddSystem<RenderSystem>(system_order::kRenderer, *engine, std::move(backend));
    RegisterGameScenes(engine->scenes());
    ASSERT_TRUE(engine->scenes().LoadScene("render_test"));
    camera = Camera::main(*engine);
    ASSERT_NE(camera, nullptr);
  }
  Image Shoot(int frames = 2) {
    for (int i = 1; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    renderer->RequestCapture();
    engine->Frame(1.0f / 60.0f);
    return renderer->TakeCapture();
  }
  // The image pixel (top-left origin) where a world point lands.
  std::pair<int, int> PixelOf(const Vec3& world) const {
    const Vec3 s = camera->WorldToScreenPoint(world, engine->screen());
    return {int(s.x), engine->screen().height - 1 - int(s.y)};
  }
  Color MeanAround(const Image& image, const Vec3& world, int half = 4) const {
    const auto [x, y] = PixelOf(world);
    return image.Mean(x - half, y - half, 2 * half + 1, 2 * half + 1);
  }
  MeshRenderer& AddUnlitBox(const Vec3& at, int layer, const Color& color) {
    GameObject& o = engine->CreateObject("Marker");
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    return AddMeshRenderer(o, MeshBuilder::Box(Vec3(1.0f)), Material::Colored(color, Shading::Unlit));
  }

  Window window_;  // outlives the engine: the renderer frees GL objects
  std::unique_ptr<Engine> engine;
  RenderSystem* renderer = nullptr;
  GlBackend* gl = nullptr;
  Camera* camera = nullptr;
};

// Each material compiles its own program: every branch of the scene shader
// builds on this context (a fault shows as a surface that is never drawn).
TEST_P(ScreenshotTest, EveryMaterialVariantBuilds) {
  using gl_shaders::SceneVariant;
  const struct {
    const char* what;
    SceneVariant variant;
  } cases[] = {
      // shading, texture, vertex colour, specular, shadow taps, fog, double-sided, skinned, blade fade
      {"plain lit colour", {0, false, false, false, 0, false, false}},
      {"lit, textured, vertex-coloured", {0, true, true, false, 0, false, false}},
      {"paint: specular, soft shadows, fog", {0, false, false, true, 4, true, false}},
      {"one-tap shadows", {0, false, false, false, 1, false, false}},
      {"grass tufts: double-sided vertex colour in fog", {0, false, true, false, 1, true, true}},
      {"grass tufts sinking with distance", {0, false, true, false, 0, true, true, false, true}},
      {"unlit marker", {1, false, false, false, 0, false, false}},
      {"unlit textured, shadows asked (ignored)", {1, true, true, true, 4, true, true}},
      {"terrain without shadows or fog", {2, false, false, false, 0, false, false}},
      {"terrain with one-tap shadows", {2, true, true, false, 1, true, false}},
      {"skinned rider kit with soft shadows", {0, false, true, true, 4, true, false, true}},
      {"skinned unlit", {1, false, false, false, 0, false, false, true}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(gl->BuildSceneVariant(c.variant, &error)) << c.what << ": " << error;
  }
}

TEST_P(ScreenshotTest, SkyAboveGroundBelow) {
  const Image image = Shoot(3);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  const Color sky = image.Mean(0, 0, 1280, 60);
  EXPECT_GT(sky.b, sky.r + 0.15f) << "sky should be blue";
  EXPECT_GT(sky.b, 0.6f);
  const Color ground = image.Mean(0, 660, 1280, 60);
  EXPECT_GT(ground.g, ground.r) << "ground should be grass";
  EXPECT_GT(ground.g, ground.b);
  EXPECT_GT(renderer->stats().drawCalls, 3);
  EXPECT_LT(renderer->stats().drawCalls, 300);
  // The top level draws multisampled and resolves into the window: same picture.
  renderer->quality().SetQualityLevel(3, true);
  ASSERT_GT(renderer->quality().current().antiAliasing, 0);
  const Image smooth = Shoot(1);
  const Color smoothSky = smooth.Mean(0, 0, 1280, 60), smoothGround = smooth.Mean(0, 660, 1280, 60);
  EXPECT_NEAR(smoothSky.b, sky.b, 0.05f);
  EXPECT_NEAR(smoothGround.g, ground.g, 0.05f);
}

// Half the pixels per side for the 3D scene, stretched to the window: the
// same picture, only softer, and a quarter of the pixels shaded.
TEST_P(ScreenshotTest, RenderScaleKeepsThePicture) {
  const Image full = Shoot(3);
  renderer->display().renderScale = 0.5f;
  const Image half = Shoot(2);
  ASSERT_EQ(half.width, 1280);
  ASSERT_EQ(half.height, 720);
  EXPECT_EQ(renderer->stats().scenePixels, 640 * 360);
  for (const auto& [what, y] : {std::pair{"sky", 0}, std::pair{"ground", 660}}) {
    const Color a = full.Mean(0, y, 1280, 60), b = half.Mean(0, y, 1280, 60);
    EXPECT_NEAR(a.r, b.r, 0.03f) << what;
    EXPECT_NEAR(a.g, b.g, 0.03f) << what;
    EXPECT_NEAR(a.b, b.b, 0.03f) << what;
  }
  // With multisampling too (High): resolved, then stretched.
  renderer->quality().SetQualityLevel(3, true);
  const Image smooth = Shoot(1);
  EXPECT_NEAR(smooth.Mean(0, 0, 1280, 60).b, full.Mean(0, 0, 1280, 60).b, 0.05f);
}

TEST_P(ScreenshotTest, ShadowIsDarkerThanLitGround) {
  GameObject* caster = engine->Find("ShadowCaster");
  Light* sun = engine->FindObjectOfType<Light>();
  ASSERT_TRUE(caster && sun);
  // Follow a sunbeam through the upper part of the caster to the flat pad.
  const Vec3 dir = glm::normalize(sun->direction());
  const Vec3 top = caster->transform().position() + Vec3(0, 1.0f, 0);
  const Vec3 shaded = top + dir * ((top.y - kRenderTestPadHeight) / -dir.y);
  // Open ground on the camera's side of the caster, the same grass.
  const Vec3 lit = {shaded.x, kRenderTestPadHeight, caster->transform().position().z - 3.0f};
  const Image image = Shoot(3);
  const float dark = Luminance(MeanAround(image, shaded)), bright = Luminance(MeanAround(image, lit));
  EXPECT_LT(dark, bright * 0.75f) << "shadow " << dark << " vs lit " << bright;
}

TEST_P(ScreenshotTest, CulledLayerIsAbsent) {
  const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 5.0f;
  AddUnlitBox(ahead, 30, {1, 0, 1, 1});
  camera->cullingMask &= ~(1u << 30);
  const Image culled = Shoot();
  EXPECT_FALSE(IsMagenta(MeanAround(culled, ahead, 2)));
  camera->cullingMask |= 1u << 30;  // the same box, drawn: proves the probe looks at the right place
  const Image drawn = Shoot(1);
  EXPECT_TRUE(IsMagenta(MeanAround(drawn, ahead, 2)));
}

TEST_P(ScreenshotTest, SecondCameraDrawsOnlyInItsViewport) {
  GameObject& overhead = engine->CreateObject("MapCamera");
  overhead.transform().SetPosition({0, 120, 0});
  overhead.transform().SetEulerAngles({90, 0, 0});
  Camera& map = overhead.AddComponent<Camera>();
  map.rect = {0.70f, 0.05f, 0.25f, 0.30f};  // bottom-right corner
  map.depth = 1;
  map.clearFlags = CameraClearFlags::SolidColor;
  map.backgroundColor = {1, 0, 1, 1};
  map.cullingMask = 0;  // only its clear colour: easy to find
  const Image image = Shoot();
  // Viewport in image pixels (top-left origin): x 896..1216, y 468..684.
  EXPECT_TRUE(IsMagenta(image.Mean(900, 472, 312, 208)));
  EXPECT_FALSE(IsMagenta(image.Mean(860, 472, 30, 208)));   // left of it
  EXPECT_FALSE(IsMagenta(image.Mean(900, 430, 312, 30)));   // above it
  EXPECT_FALSE(IsMagenta(image.Mean(1222, 472, 50, 208)));  // right of it
  // Drawing the world instead: the overhead view of the ground is no longer magenta.
  map.cullingMask = 0xFFFFFFFFu;
  const Image world = Shoot(1);
  EXPECT_FALSE(IsMagenta(world.Mean(900, 472, 312, 208)));
}

TEST_P(ScreenshotTest, DamagedMeshesAreSkippedNotDrawn) {
  const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 5.0f;
  MeshRenderer& box = AddUnlitBox(ahead, 0, {1, 0, 1, 1});
  box.GetComponent<MeshFilter>()->mesh->indices.back() = 1000000;  // far past the vertices
  const Image image = Shoot();
  EXPECT_FALSE(IsMagenta(MeanAround(image, ahead, 2)));
  EXPECT_GT(image.Mean(0, 0, 1280, 60).b, 0.6f);  // the rest of the frame is still drawn
}

// Draws two quads into the overlay every frame, as the UI does in its slot.
struct OverlayPainter : EngineSystem {
  explicit OverlayPainter(Engine& e) : engine(e) {}
  void Render() override {
    if (!enabled) return;
    OverlayDrawList& overlay = engine.overlay();
    overlay.AddQuad({100, 100}, {300, 200}, {0, 0}, {1, 1}, {1, 0, 0, 1});  // opaque red
    auto coverage = std::make_shared<OverlayImage>();
    coverage->format = OverlayImage::Format::Alpha8;
    coverage->width = coverage->height = 2;
    coverage->pixels = {128, 128, 128, 128};  // half coverage everywhere
    overlay.AddQuad({400, 100}, {600, 200}, {0, 0}, {1, 1}, {0, 0, 1, 1}, coverage);  // blue at half
  }
  Engine& engine;
  bool enabled = true;
};

TEST_P(ScreenshotTest, OverlayIsBlendedOverTheScene) {
  OverlayPainter& painter = engine->AddSystem<OverlayPainter>(system_order::kUi, *engine);
  const Image plain = Shoot();
  const Color red = plain.Mean(150, 130, 100, 40);
  EXPECT_GT(red.r, 0.95f);
  EXPECT_LT(red.g, 0.05f);
  // Half-covered blue over the sky: between the two, not either.
  const Color blended = plain.Mean(450, 130, 100, 40);
  painter.enabled = false;
  const Color sky = Shoot(1).Mean(450, 130, 100, 40);
  EXPECT_NEAR(blended.b, 0.5f * sky.b + 0.5f, 0.06f);
  EXPECT_NEAR(blended.r, 0.5f * sky.r, 0.06f);
}

// The GPU bends a skinned mesh with the bones as they are this frame: a
// moved bone moves what is drawn (a palette left from an earlier frame drew
// a rider's bind pose across the head view).
TEST_P(ScreenshotTest, GpuSkinningDrawsTheBonesOfThisFrame) {
  auto mesh = MeshBuilder::Box(Vec3(1.0f));
  mesh->boneWeights.assign(mesh->vertices.size(), BoneWeight{});
  mesh->bindposes = {Mat4(1.0f)};
  GameObject& bone = engine->CreateObject("bone");
  GameObject& body = engine->CreateObject("skinned");
  SkinnedMeshRenderer& skin = body.AddComponent<SkinnedMeshRenderer>();
  skin.sharedMesh = mesh;
  skin.bones = {&bone.transform()};
  skin.material = Material::Colored({1, 0, 1, 1}, Shading::Unlit);
  for (const Vec3& at : {Vec3(0, 2, 0), Vec3(3, 1, -2)}) {
    bone.transform().SetPosition(at);
    Shoot(1);
    const std::vector<Mat4>* bones = skin.drawBones();
    ASSERT_TRUE(bones && bones->size() == 1) << "the GPU does not skin the mesh";
    EXPECT_EQ((*bones)[0], bone.transform().localToWorldMatrix());
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, ScreenshotTest, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? std::string("GLES3") : std::string("GL33");
});

// The command line end to end: the binary writes a 1280 x 720 PNG.
class ScreenshotCommand : public ::testing::TestWithParam<const char*> {};

int RunGameBinary(const std::string& args) {
  const std::string command = std::string(MOTO_GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(ScreenshotCommand, WritesAnOutdoorPng) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./test.sh, which starts Xvfb";
  const auto dir = std::filesystem::temp_directory_path() /
                   ("moto-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    GetParam() + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "out.png").string();
  ASSERT_EQ(RunGameBinary("--data-dir " + dir.string() + " --screenshot " + png +
                          " --scene render_test --frames 3 " + GetParam()),
            0);
  std::string error;
  const Image image = ReadPng(png, &error);
  ASSERT_FALSE(image.empty()) << error;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  const Color sky = image.Mean(0, 0, 1280, 60), ground = image.Mean(0, 660, 1280, 60);
  EXPECT_GT(sky.b, ground.b + 0.2f);
  EXPECT_GT(ground.g, ground.b);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Contexts, ScreenshotCommand, ::testing::Values("", "--gles"),
                         [](const auto& info) { return std::string(*info.param ? "GLES3" : "GL33"); });

TEST(ScreenshotCommandLine, BadArgumentsExitWithStatus2) {
  const char* bad[] = {
      "--screenshot shot.txt --scene render_test",          // not a PNG name
      "--screenshot",                                       // no value
      "--scene",                                            // no value
      "--gles=1",                                           // takes no value
      "--headless --screenshot a.png --scene render_test",  // a screenshot needs the window
      "--headless --scene no_such_scene",
  };
  for (const char* args : bad)
    EXPECT_EQ(RunGameBinary(std::string("--data-dir /tmp/moto-bad-args ") + args), 2) << args;
}

}  // namespace
}  // namespace moto
