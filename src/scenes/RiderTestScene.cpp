#include "scenes/RiderTestScene.h"

#include <cmath>
#include <string>

#include "bike/BikeBuilder.h"
#include "bike/RaceFacts.h"
#include "camera/SmoothCam.h"
#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "rider/RiderBuilder.h"
#include "rider/hareket.h"
#include "tracking/RiderDriver.h"

namespace moto {

namespace {

enum class Shot { All, Lean, FootDown, Thrown };

// m the held bikes sit lower than built: the suspension's sag under a rider.
constexpr float kSag = -0.12f;

void Environment(Engine& e) {
  GameObject& settings = e.CreateObject(objectnames::kRenderSettings);
  settings.AddComponent<RenderSettings>().environment.fogEnd = 400.0f;
  GameObject& sun = e.CreateObject(objectnames::kSun);
  sun.transform().SetEulerAngles({40.0f, 30.0f, 0.0f});
  Light& light = sun.AddComponent<Light>();
  light.intensity = 1.05f;
  light.shadowStrength = 0.7f;
  GameObject& ground = e.CreateObject("Ground");
  ground.SetLayer(kGroundLayer);
  ground.transform().SetPosition(Vec3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
  AddMeshRenderer(ground, MeshBuilder::Box(Vec3(200, 1, 200)),
                  Material::Colored(Color{0.55f, 0.42f, 0.28f, 1}));
  // The rider's probes read the chase camera's view; held in the outside view.
  GameObject& chase = e.CreateObject(objectnames::kMovingCamera);
  SmoothCam& sc = chase.AddComponent<SmoothCam>();
  sc.currentIndex = sc.index = 1;
  sc.SetEnabled(false);
}

// A bike held still in a pose, its rider driven by the given speed and
// throttle; the bike's own step stays off.
MBike& HeldBike(Engine& e, const char* name, const Vec3& at, const Vec3& euler, int look, float kmh,
                float vertical) {
  BikeTuning tuning;
  BuiltBike b = BuildBike(e, tuning, name, at, Euler(euler), false, nullptr);
  b.bike->SetEnabled(false);
  Rigidbody* rb = b.root->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  rb->useGravity = false;
  b.bike->bikeSpeed = kmh;
  b.bike->Vertical = vertical;
  BuildRider(e, *b.root, RiderLook::Default(look));
  return *b.bike;
}

void Build(Engine& e, Shot shot) {
  Environment(e);
  // Leaning left into a turn at speed, on the throttle.
  HeldBike(e, "LeanBike", Vec3(-3.0f, kSag, 0), Vec3(0, 20, 24), 0, 45.0f, 1.0f);
  // Stopped, leaning a little left: the left foot goes down.
  HeldBike(e, "StopBike", Vec3(0.5f, kSag, 0), Vec3(0, 0, 10), 1, 0.0f, 0.0f);
  // Crashed: on its side, the rider thrown forward.
  MBike& crashed = HeldBike(e, "CrashBike", Vec3(4.5f, 0.0f, 0), Vec3(0, -30, 70), 3, 0.0f, 0.0f);
  crashed.crashed = true;
  crashed.ragdollSpeed = Vec3(-1.5f, 0.0f, 3.0f);

  GameObject& cam = e.CreateObject(objectnames::kMainCamera);
  cam.tag = "MainCamera";
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 45.0f;
  camera.farClipPlane = 500.0f;
  Vec3 eye(1.0f, 2.6f, 9.5f), target(1.0f, 0.7f, 0.0f);
  if (shot == Shot::Lean) eye = Vec3(-1.0f, 1.4f, 4.2f), target = Vec3(-3.0f, 0.8f, 0.0f);
  if (shot == Shot::FootDown) eye = Vec3(-2.2f, 1.1f, 3.0f), target = Vec3(0.3f, 0.6f, 0.0f);
  if (shot == Shot::Thrown) eye = Vec3(7.5f, 2.2f, 4.5f), target = Vec3(4.5f, 0.3f, 1.2f);
  cam.transform().SetPosition(eye);
  cam.transform().LookAt(target);
}

// A bike ridden by the driver over a kicker, seen side-on from beside the
// landing: the bike and rider in the air off a jump, as the running game
// rides it (the countdown already over).
void BuildJumpShot(Engine& e) {
  Environment(e);
  // A kicker rising 1.4 m over 6 m, its top edge at z = 0.
  GameObject& kicker = e.CreateObject("kicker");
  kicker.SetLayer(kGroundLayer);
  const float len = std::sqrt(36.0f + 1.96f), pitch = std::atan2(1.4f, 6.0f);
  kicker.transform().SetPositionAndRotation(
      Vec3(0.0f, 0.7f - 0.5f * std::cos(pitch), -3.0f - 0.5f * std::sin(pitch)),
      Euler(-pitch * 57.2957795f, 0.0f, 0.0f));
  kicker.AddComponent<BoxCollider>().size = Vec3(4.0f, 1.0f, len);
  AddMeshRenderer(kicker, MeshBuilder::Box(Vec3(4.0f, 1.0f, len)),
                  Material::Colored(Color{0.48f, 0.34f, 0.2f, 1}));
  e.CreateObject(objectnames::kGenelOyunScript).AddComponent<RaceStart>().Basladi = true;
  Transform& path = e.CreateObject("pathGroup").transform();
  path.SetPosition(Vec3(0.0f, 0.0f, -80.0f));
  for (int i = 1; i < 50; ++i)
    e.CreateObject("node" + std::to_string(i), &path)
        .transform()
        .SetPosition(Vec3(0.0f, 0.0f, -80.0f + 4.0f * i));
  BuiltBike b =
      BuildBike(e, BikeTuning{}, "JumpBike", Vec3(0.0f, 0.0f, -75.0f), IdentityQuat(), false, &path);
  RiderDriver& driver = b.root->AddComponent<RiderDriver>();
  driver.settings.topSpeed = 62.0f;
  b.bike->driver = &driver;
  BuildRider(e, *b.root, RiderLook::Default(0));
  GameObject& cam = e.CreateObject(objectnames::kMainCamera);
  cam.tag = "MainCamera";
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.farClipPlane = 500.0f;
  cam.transform().SetPosition(Vec3(11.0f, 2.0f, 8.0f));
  cam.transform().LookAt(Vec3(0.0f, 1.8f, 8.0f));
}

}  // namespace

void RegisterRiderTestScenes(SceneManager& scenes) {
  scenes.Register("rider_test", [](Engine& e) { Build(e, Shot::All); });
  scenes.Register("rider_test/lean", [](Engine& e) { Build(e, Shot::Lean); });
  scenes.Register("rider_test/foot_down", [](Engine& e) { Build(e, Shot::FootDown); });
  scenes.Register("rider_test/thrown", [](Engine& e) { Build(e, Shot::Thrown); });
  scenes.Register("rider_test/jump", BuildJumpShot);
}

}  // namespace moto
