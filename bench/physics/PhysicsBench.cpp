// Cost of one fixed step with 4 and 16 two-wheel rigs on a 1 km heightfield
// at 1 m spacing: the engine's world with our wheel colliders, and, beside
// it, the same rigs built from Bullet's raycast vehicle in a bare Bullet world.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "physics/Rigs.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace moto;
using namespace moto::test;

constexpr float kDt = 0.02f;
constexpr int kSamples = 1001;
constexpr float kRoughness = 0.3f;

// Rigs start in a grid near one end and ride straight along +z at about
// 8 m/s (a torque that falls off as they near it); a rig at the far end is
// put back at the start, as a respawn would.
Vec3 Slot(int i) { return Vec3((i % 4) * 12.0f - 18.0f, 0, (i / 4) * 12.0f - 400.0f); }
constexpr float kCruise = 8.0f;    // m/s
constexpr float kFarEnd = 400.0f;  // m
float CruiseTorque(float speed) { return std::clamp(400.0f * (kCruise - speed), 0.0f, 1500.0f); }
// Past the far end, wandered off its lane, or fallen over.
bool NeedsRespawn(const Vec3& p, const Vec3& up, const Vec3& slot) {
  return p.z > kFarEnd || std::abs(p.x - slot.x) > 40.0f || up.y < 0.5f;
}

void WheelColliderRigs(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine;
  TerrainCollider& terrain = MakeTerrain(engine, kSamples, 1.0f, kRoughness);
  std::vector<TwoWheelRig> rigs;
  for (int i = 0; i < state.range(0); ++i) {
    const Vec3 at = Slot(i);
    rigs.push_back(MakeTwoWheelRig(engine, Vec3(at.x, terrain.SampleHeight(at.x, at.z) + 0.2f, at.z)));
  }
  engine.Frame(kDt);
  for (TwoWheelRig& r : rigs) SetRigMassProperties(r);
  int respawns = 0;
  auto ride = [&] {
    for (std::size_t i = 0; i < rigs.size(); ++i) {
      TwoWheelRig& r = rigs[i];
      Transform& t = r.body->transform();
      r.rear->motorTorque = CruiseTorque(glm::dot(r.body->velocity(), t.forward()));
      if (NeedsRespawn(t.position(), t.up(), Slot(static_cast<int>(i)))) {
        const Vec3 at = Slot(static_cast<int>(i));  // as the race's respawn
        t.SetPositionAndRotation(Vec3(at.x, terrain.SampleHeight(at.x, at.z) + 0.8f, at.z), IdentityQuat());
        r.body->SetVelocity(Vec3(0, 0, kCruise));
        r.body->SetAngularVelocity(Vec3(0));
        ++respawns;
      }
    }
    engine.Frame(kDt);
  };
  for (int i = 0; i < 100; ++i) ride();
  long steps = 0, downSteps = 0;
  for (auto _ : state) {
    ride();
    ++steps;
    for (const TwoWheelRig& r : rigs) downSteps += r.front->isGrounded() + r.rear->isGrounded();
  }
  int upright = 0, grounded = 0;
  float speed = 0;
  for (const TwoWheelRig& r : rigs) {
    speed += glm::length(r.body->velocity()) / static_cast<float>(rigs.size());
    upright += r.body->transform().up().y > 0.8f;
    grounded += r.front->isGrounded() + r.rear->isGrounded();
  }
  state.counters["upright"] = upright;
  state.counters["respawns"] = respawns;
  state.counters["speed"] = speed;
  state.counters["wheelsDown"] = grounded;
  // Wheels on the ground per step, over the timed steps: the share of the
  // rays that go on to suspension and tyre work.
  state.counters["meanDown"] = static_cast<double>(downSteps) / static_cast<double>(std::max(steps, 1L));
  state.SetLabel("wheel colliders");
}

// The same rigs on Bullet's raycast vehicle: a 200 kg chassis box, two
// wheels 1.4 m apart, the same spring, travel and radius.
class BulletVehicles {
 public:
  explicit BulletVehicles(int count) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
    world_->setGravity(btVector3(0, -9.81f, 0));
    heights_.resize(static_cast<std::size_t>(kSamples) * kSamples);
    sampler_ = &MakeTerrain(*scratch_, kSamples, 1.0f, kRoughness);
    const TerrainCollider& t = *sampler_;
    heights_ = t.terrain.height;
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    terrain_ = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights_.data(), 1.0f, *lo,
                                                           *hi, 1, PHY_FLOAT, false);
    terrain_->buildAccelerator(16);
    groundBody_ = std::make_unique<btRigidBody>(0.0f, nullptr, terrain_.get());
    groundBody_->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f * (*lo + *hi), 0)));
    world_->addRigidBody(groundBody_.get());
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
    for (int i = 0; i < count; ++i) {
      slots_.push_back(Slot(i));
      Add(Slot(i), t);
    }
  }

  void Step() {
    for (std::size_t i = 0; i < vehicles_.size(); ++i) {
      btRigidBody& b = *bodies_[i];
      const btVector3 forward = b.getWorldTransform().getBasis().getColumn(2);
      vehicles_[i]->applyEngineForce(CruiseTorque(b.getLinearVelocity().dot(forward)) / 0.35f, 1);
      const btTransform& t = b.getWorldTransform();
      const Vec3 slot = slots_[i];
      if (NeedsRespawn(Vec3(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()),
                       Vec3(t.getBasis().getColumn(1).x(), t.getBasis().getColumn(1).y(),
                            t.getBasis().getColumn(1).z()),
                       slot)) {
        b.setCenterOfMassTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(slot.x, SampleHeight(slot) + 0.2f, slot.z)));
        b.setLinearVelocity(btVector3(0, 0, kCruise));
        b.setAngularVelocity(btVector3(0, 0, 0));
        ++respawns;
      }
    }
    world_->stepSimulation(kDt, 0, kDt);
  }
  int respawns = 0;
  float MeanSpeed() const {
    float sum = 0;
    for (const auto& b : bodies_) sum += b->getLinearVelocity().length();
    return sum / static_cast<float>(bodies_.size());
  }
  int WheelsDown() const {
    int n = 0;
    for (const auto& v : vehicles_)
      for (int i = 0; i < v->getNumWheels(); ++i) n += v->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
  }
  int Upright() const {
    int n = 0;
    for (const auto& b : bodies_) n += b->getWorldTransform().getBasis().getColumn(1).y() > 0.8f;
    return n;
  }

 private:
  // Laid out as MakeTwoWheelRig: the body's origin is its centre of mass,
  // 0.6 m below the suspension tops, the frame box 0.35 m above them.
  void Add(const Vec3& at, const TerrainCollider& t) {
    const btVector3 origin(at.x, t.SampleHeight(at.x, at.z) + 0.6f - 0.6f, at.z);
    auto body = std::make_unique<btRigidBody>(200.0f, nullptr, &chassis_, btVector3(60, 40, 30));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), origin));
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setDamping(0.05f * kDt, 0.5f * kDt);
    // Bullet's vehicle has no grip model that holds two in-line wheels up:
    // without this lock it falls over within a second and the step measures
    // respawns instead of riding.
    body->setAngularFactor(btVector3(1, 1, 0));
    world_->addRigidBody(body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 35000.0f / 200.0f;  // Bullet scales it by the chassis mass
    tuning.m_maxSuspensionTravelCm = 25.0f;
    tuning.m_suspensionDamping = tuning.m_suspensionCompression = 3500.0f / 200.0f;  // the rig's damper
    tuning.m_frictionSlip = 4.0f;                                                    // the rig's stiffness
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster_.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    for (float z : {0.7f, -0.7f})
      vehicle->addWheel(btVector3(0, 0.6f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.35f, tuning,
                        z > 0);
    world_->addVehicle(vehicle.get());
    bodies_.push_back(std::move(body));
    vehicles_.push_back(std::move(vehicle));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<float> heights_;
  std::unique_ptr<btHeightfieldTerrainShape> terrain_;
  // Bullet's vehicle rays only stand on rigid bodies.
  std::unique_ptr<btRigidBody> groundBody_;
  std::vector<Vec3> slots_;
  std::unique_ptr<Engine> scratch_ = std::make_unique<Engine>();
  TerrainCollider* sampler_ = nullptr;
  float SampleHeight(const Vec3& p) const { return sampler_->SampleHeight(p.x, p.z); }
  btBoxShape frameBox_{btVector3(0.15f, 0.2f, 0.6f)};
  btCompoundShape chassis_ = [this] {
    btCompoundShape c(false);
    c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.95f, 0)), &frameBox_);
    return c;
  }();
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;

 public:
  ~BulletVehicles() {
    for (auto& v : vehicles_) world_->removeVehicle(v.get());
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    world_->removeRigidBody(groundBody_.get());
  }
};

void BulletRaycastVehicles(benchmark::State& state) {
  BulletVehicles vehicles(static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) vehicles.Step();
  long steps = 0, downSteps = 0;
  for (auto _ : state) {
    vehicles.Step();
    ++steps;
    downSteps += vehicles.WheelsDown();
  }
  state.counters["upright"] = vehicles.Upright();
  state.counters["respawns"] = vehicles.respawns;
  state.counters["speed"] = vehicles.MeanSpeed();
  state.counters["wheelsDown"] = vehicles.WheelsDown();
  state.counters["meanDown"] = static_cast<double>(downSteps) / static_cast<double>(std::max(steps, 1L));
  state.SetLabel("Bullet raycast vehicle");
}

BENCHMARK(WheelColliderRigs)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletRaycastVehicles)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
