// Long runs of the two-wheel rig over rough terrain: ten simulated minutes
// of random torque, brake, steering and stiffness with no NaN, no explosion
// and no fall through the ground; and the same inputs giving the same world,
// bit for bit, and a rig riding the same with others beside it as alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace moto::test {
namespace {

// The rig on bumpy 1 km terrain, driven by a seeded script: new inputs every
// second, a jump back to the middle when it nears the edge.
class RoughRide {
 public:
  explicit RoughRide(std::uint64_t seed) : random_(seed) {
    terrain_ = &MakeTerrain(engine, 1001, 1.0f, 0.6f);
    rig_ = MakeTwoWheelRig(engine, Vec3(0, terrain_->SampleHeight(0, 0) + 0.3f, 0));
    engine.Frame(PhysicsTest::kDt);
    SetRigMassProperties(rig_);
  }

  void Step(int i) {
    if (i % 50 == 0) PickInputs();
    const Vec3 p = rig_.body->transform().position();
    if (std::abs(p.x) > 400 || std::abs(p.z) > 400) {
      rig_.body->transform().SetPositionAndRotation(Vec3(0, terrain_->SampleHeight(0, 0) + 1.0f, 0),
                                                    IdentityQuat());
      rig_.body->SetVelocity(Vec3(0));
      rig_.body->SetAngularVelocity(Vec3(0));
    }
    engine.Frame(PhysicsTest::kDt);
  }

  // Height of the axles above the ground below them.
  float Clearance() const {
    const Vec3 p = rig_.body->transform().position();
    return p.y - terrain_->SampleHeight(p.x, p.z);
  }
  const TwoWheelRig& rig() const { return rig_; }

  Engine engine;

 private:
  void PickInputs() {
    const float torque = random_.Range(-500.0f, 2600.0f);
    rig_.rear->motorTorque = 0.9f * torque;
    rig_.front->motorTorque = 0.1f * torque;
    const float brakes[] = {0.0f, 0.0f, 50.0f, 1000.0f};
    rig_.rear->brakeTorque = brakes[random_.Range(0, 4)];
    rig_.front->steerAngle = random_.Range(-20.0f, 20.0f);
    const float stiffness[] = {0.001f, 0.1f, 1.0f, 2.0f, 4.0f};
    rig_.rear->forwardFriction.stiffness = stiffness[random_.Range(0, 5)];
    rig_.rear->sidewaysFriction.stiffness = stiffness[random_.Range(1, 5)];
  }

  Random random_;
  TerrainCollider* terrain_;
  TwoWheelRig rig_;
};

TEST(RigScenarioTest, TenMinutesOfRandomRidingOverRoughTerrain) {
  RoughRide ride(7);
  const int steps = 10 * 60 * 50;
  float lowest = 1e9f, fastest = 0.0f;
  int upright = 0;
  for (int i = 0; i < steps; ++i) {
    ride.Step(i);
    const Rigidbody& body = *ride.rig().body;
    ASSERT_TRUE(PhysicsTest::Finite(body.velocity())) << "step " << i;
    ASSERT_TRUE(PhysicsTest::Finite(body.transform().position())) << "step " << i;
    ASSERT_TRUE(std::isfinite(ride.rig().rear->rpm())) << "step " << i;
    lowest = std::min(lowest, ride.Clearance());
    fastest = std::max(fastest, glm::length(body.velocity()));
    upright += body.transform().up().y > 0.7f;
  }
  EXPECT_GT(lowest, -0.2f);            // never through the terrain
  EXPECT_LT(fastest, 100.0f);          // never flung off
  EXPECT_GT(upright, steps * 9 / 10);  // and mostly riding, not lying on its side
}

TEST(RigScenarioTest, SameInputsGiveTheSameWorldBitForBit) {
  std::vector<std::uint64_t> first, second;
  for (std::vector<std::uint64_t>* run : {&first, &second}) {
    RoughRide ride(42);
    PhysicsWorld& world = PhysicsWorld::Of(ride.engine);
    for (int i = 0; i < 1500; ++i) {
      ride.Step(i);
      if (i % 100 == 99) run->push_back(world.StateHash());
    }
  }
  EXPECT_EQ(first, second);
  RoughRide other(43);
  for (int i = 0; i < 1500; ++i) other.Step(i);
  EXPECT_NE(PhysicsWorld::Of(other.engine).StateHash(), first.back());
}

// The world steps its wheels side by side; each must still give exactly the
// forces it would alone. The rig under test rides between others that spin,
// brake, steer and stand on other grip, far enough away never to touch it.
TEST(RigScenarioTest, ARigRidesTheSameAmongOthersAsAlone) {
  struct Others {
    float torque, brake, steer, stiffness;
  };
  const Others before[] = {{2600.0f, 0.0f, 15.0f, 0.1f}};
  const Others after[] = {{-400.0f, 1000.0f, -20.0f, 4.0f}, {900.0f, 50.0f, 5.0f, 0.001f}};
  auto ride = [&](bool withOthers) {
    Engine engine;
    TerrainCollider& terrain = MakeTerrain(engine, 401, 1.0f, 0.6f);
    std::vector<TwoWheelRig> rigs;
    auto add = [&](const Others& o, float x) {
      TwoWheelRig r = MakeTwoWheelRig(engine, Vec3(x, terrain.SampleHeight(x, 0) + 0.3f, 0));
      r.rear->motorTorque = o.torque;
      r.rear->brakeTorque = o.brake;
      r.front->steerAngle = o.steer;
      r.rear->forwardFriction.stiffness = r.front->sidewaysFriction.stiffness = o.stiffness;
      rigs.push_back(r);
    };
    if (withOthers)
      for (const Others& o : before) add(o, -120.0f);
    const std::size_t self = rigs.size();
    add({1200.0f, 0.0f, 8.0f, 1.0f}, 0.0f);
    if (withOthers)
      for (std::size_t i = 0; i < std::size(after); ++i)
        add(after[i], 120.0f + 60.0f * static_cast<float>(i));
    engine.Frame(PhysicsTest::kDt);
    for (TwoWheelRig& r : rigs) SetRigMassProperties(r);
    std::vector<float> trace;
    for (int i = 0; i < 300; ++i) {
      engine.Frame(PhysicsTest::kDt);
      const TwoWheelRig& r = rigs[self];
      const Vec3 p = r.body->transform().position(), v = r.body->velocity();
      trace.insert(trace.end(), {p.x, p.y, p.z, v.x, v.y, v.z, r.front->rpm(), r.rear->rpm()});
    }
    return trace;
  };
  const std::vector<float> alone = ride(false);
  EXPECT_GT(std::abs(alone[alone.size() - 6]), 1.0f);  // it rode
  EXPECT_EQ(ride(true), alone);
}

}  // namespace
}  // namespace moto::test
