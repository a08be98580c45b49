// A small race scene for the bike, tracking and camera tests: flat ground,
// a slope, a jump, a path along the course and the race's named script
// objects ("genelOyunScript", "gameScenario", "MovingCamera", "FailPanel").
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/BikeBuilder.h"
#include "bike/controlHub.h"
#include "camera/SmoothCam.h"
#include "common/Rotation.h"
#include "effects/flicker.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/crashFail.h"
#include "race/denemeBslngc.h"
#include "tracking/RiderDriver.h"

namespace moto::test {

// Presses a virtual button for one frame the way a device does: after the
// input's new frame has begun, released again in the next.
class ButtonPresser final : public EngineSystem {
 public:
  explicit ButtonPresser(Engine& e) : engine_(e) {}
  void BeginFrame() override {
    Input& in = engine_.input();
    for (const std::string& b : held_) in.SetButton(b, "test", false);
    held_.swap(pending_);
    pending_.clear();
    for (const std::string& b : held_) in.SetButton(b, "test", true);
  }
  std::vector<std::string> pending_, held_;

 private:
  Engine& engine_;
};

class BikeCourse {
 public:
  // One rendered frame at 60 Hz: with the race's time scale of 1.2 that is
  // exactly one physics step of 0.02 s.
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kStep = 0.02f;

  explicit BikeCourse(bool withSlopeAndJump = true) {
    PhysicsWorld::Of(engine);
    presser = &engine.AddSystem<ButtonPresser>(-100, engine);
    auto batch = engine.DeferAwake();
    Box("Ground", Vec3(0, -0.5f, 300), Vec3(80, 1, 800), Vec3(0));
    if (withSlopeAndJump) {
      // A climb of 4 m over 25 m, a 30 m plateau, the same down, and a
      // kicker rising 1.2 m over 5 m.
      Ramp("Slope", 95, 0, 120, 4);
      Ramp("Plateau", 120, 4, 150, 4);
      Ramp("Down", 150, 4, 175, 0);
      Ramp("Kicker", 255, 0, 260, 1.2f);
    }
    BuildPath();
    BuildScriptObjects();
  }

  // The path: straight along +z, nodes every 4 m from z 2 to 398.
  void BuildPath() {
    pathGroup = &engine.CreateObject("Path").transform();
    pathGroup->SetPosition(Vec3(0, 0, 0));
    for (int i = 1; i < 100; ++i) {
      GameObject& n = engine.CreateObject("node" + std::to_string(i), pathGroup);
      n.transform().SetPosition(Vec3(0, Height(4.0f * i), 4.0f * i));
    }
  }

  // Ground height of the course's centre line at z (the kicker left out).
  static float Height(float z) {
    if (z < 95 || z > 175) return 0;
    if (z < 120) return (z - 95) * 4.0f / 25.0f;
    if (z < 150) return 4;
    return (175 - z) * 4.0f / 25.0f;
  }

  // A box `width` wide whose top face runs from (z0, y0) to (z1, y1).
  GameObject& Ramp(const char* name, float z0, float y0, float z1, float y1, float width = 12.0f) {
    const float dz = z1 - z0, dy = y1 - y0, len = std::sqrt(dz * dz + dy * dy);
    const float pitch = -std::atan2(dy, dz) * 57.2957795f;
    const Vec3 normal(0, dz / len, -dy / len);
    const Vec3 top(0, 0.5f * (y0 + y1), 0.5f * (z0 + z1));
    return Box(name, top - normal * 0.5f, Vec3(width, 1, len + 0.05f), Vec3(pitch, 0, 0));
  }

  void BuildScriptObjects() {
    GameObject& script = engine.CreateObject("genelOyunScript");
    countdown = &script.AddComponent<denemeBslngc>();
    countdownText = &MakeText("gerisay");
    countdown->gerisay = &countdownText->gameObject();
    countdown->te = countdownText;
    hub = &engine.CreateObject("gameScenario").AddComponent<controlHub>();
    GameObject& cam = engine.CreateObject("MovingCamera");
    camera = &cam.AddComponent<Camera>();
    smoothCam = &cam.AddComponent<SmoothCam>();
    camText = &MakeText("camText");
    smoothCam->camText = camText;
    GameObject& panel = engine.CreateObject("FailPanel");
    lives = &panel.AddComponent<crashFail>();
    GameObject* heads[3];
    for (int i = 0; i < 3; ++i) {
      heads[i] = &engine.CreateObject("head" + std::to_string(i + 1), &panel.transform());
      heads[i]->AddComponent<RectTransform>();
      Image& img = heads[i]->AddComponent<Image>();
      flicker& f = heads[i]->AddComponent<flicker>();
      f.image = &img;
      f.SetEnabled(false);
    }
    lives->head1 = heads[0];
    lives->head2 = heads[1];
    lives->head3 = heads[2];
    failsub = &engine.CreateObject("failsub", &panel.transform());
    failsub->SetActive(false);
    lives->failsub = failsub;
  }

  Text& MakeText(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = Vec2(0, 200);
    return o.AddComponent<Text>();
  }

  GameObject& Box(const char* name, const Vec3& at, const Vec3& size, const Vec3& euler) {
    GameObject& g = engine.CreateObject(name);
    g.SetLayer(8);
    g.transform().SetPositionAndRotation(at, Euler(euler));
    g.AddComponent<BoxCollider>().size = size;
    return g;
  }

  // A bike on the start line, `x` metres to the side.
  MBike& AddBike(const std::string& name, bool ai, float x = 0.0f, const BikeTuning& tuning = {}) {
    BuiltBike b = BuildBike(engine, tuning, name, Vec3(x, 0, 2), IdentityQuat(), ai, pathGroup);
    return *b.bike;
  }

  RiderDriver& AddDriver(MBike& bike, float skill = 1.0f) {
    RiderDriver& d = bike.gameObject().AddComponent<RiderDriver>();
    d.settings.skill = skill;
    bike.driver = &d;
    return d;
  }

  // "Fire1" (restart) or "Jump" (camera), pressed in the next frame.
  void Press(const char* button) { presser->pending_.emplace_back(button); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Runs frames until the race has started (5 s of game time).
  void RunToStart() {
    for (int i = 0; i < 400 && !countdown->Basladi; ++i) engine.Frame(kFrame);
  }

  Engine engine;
  ButtonPresser* presser = nullptr;
  Transform* pathGroup = nullptr;
  denemeBslngc* countdown = nullptr;
  Text* countdownText = nullptr;
  controlHub* hub = nullptr;
  Camera* camera = nullptr;
  SmoothCam* smoothCam = nullptr;
  Text* camText = nullptr;
  crashFail* lives = nullptr;
  GameObject* failsub = nullptr;
};

}  // namespace moto::test
