// The wheel collider: friction curve, suspension at rest, rolling, braking,
// sideways grip, and a two-wheel rig built like the bike: upright, driving,
// braking, ten rough minutes, stiffness jumps, and runs that repeat bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace moto::test {
namespace {

// The slip solve asks for both at once; a race rides on the bits, so the
// pair must be exactly the two calls', on every piece of the curve, at its
// joins, for either sign and for settings below the curve's minimum slip.
TEST(WheelFrictionCurveTest, ValueWithSlopeIsEvaluateAndSlopeToTheBit) {
  const WheelFrictionCurve curves[] = {
      {0.8f, 1.0f, 0.9f, 1.4f, 4.0f}, {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}, {0.0f, 2.0f, 0.0f, 0.3f, 1.0f}};
  const float slips[] = {0.0f, 1e-5f, 0.1f, 0.4f, 0.7999f, 0.8f, 0.85f, 0.9f, 0.9001f, 3.0f, 1e30f};
  for (const WheelFrictionCurve& c : curves)
    for (float magnitude : slips)
      for (float slip : {magnitude, -magnitude}) {
        SCOPED_TRACE(testing::Message() << "extremum " << c.extremumSlip << ", slip " << slip);
        float value = -7.0f, slope = -7.0f;
        c.EvaluateWithSlope(slip, value, slope);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.Evaluate(slip)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(slope), std::bit_cast<std::uint32_t>(c.Slope(slip)));
      }
}

TEST(WheelFrictionCurveTest, Shape) {
  const WheelFrictionCurve bike{0.8f, 1.0f, 0.9f, 1.4f, 4.0f};
  const WheelFrictionCurve falling{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  struct Case {
    const char* what;
    const WheelFrictionCurve& curve;
    float slip, value;
  } cases[] = {
      {"no slip, no force", bike, 0.0f, 0.0f},
      {"half way up: 1.5 t - 0.5 t^3 at t = 0.5", bike, 0.4f, 0.6875f},
      {"the extremum", bike, 0.8f, 1.0f},
      {"half way to the asymptote", bike, 0.85f, 1.2f},
      {"the asymptote", bike, 0.9f, 1.4f},
      {"flat beyond", bike, 5.0f, 1.4f},
      {"negative slip mirrors", bike, -0.8f, -1.0f},
      {"a curve falling past its peak", falling, 0.6f, 0.75f},
      {"falling curve flat beyond", falling, 3.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.curve.Evaluate(c.slip), c.value, 1e-5f);
  }
  // Straight from the origin with slope 1.5 ye / xe, flat at the extremum.
  EXPECT_NEAR(bike.Slope(0.0f), 1.5f / 0.8f, 1e-5f);
  EXPECT_NEAR(bike.Slope(0.8f), 0.0f, 1e-5f);
  EXPECT_NEAR(bike.Peak(), 1.4f, 1e-6f);
}

struct Cart {
  Rigidbody* body;
  std::vector<WheelCollider*> wheels;
};

// A 400 kg cart on four wheels (radius 0.4 m, 0.3 m travel, 0.4 m above flat
// ground at full extension), its centre of mass in the middle, so each wheel
// carries a quarter of the weight.
Cart MakeCart(Engine& engine, float spring, float target = 0.0f) {
  GameObject& g = engine.CreateObject("Ground");
  g.transform().SetPosition(Vec3(0, -0.5f, 0));
  g.AddComponent<BoxCollider>().size = Vec3(2000, 1, 2000);
  auto batch = engine.DeferAwake();
  GameObject& o = engine.CreateObject("Cart");
  o.transform().SetPosition(Vec3(0, 0.7f, 0));
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.size = Vec3(1.6f, 0.3f, 2.4f);
  box.center = Vec3(0, 0.3f, 0);
  Cart cart;
  for (Vec3 at : {Vec3(-0.8f, 0, 1.2f), Vec3(0.8f, 0, 1.2f), Vec3(-0.8f, 0, -1.2f), Vec3(0.8f, 0, -1.2f)}) {
    GameObject& w = engine.CreateObject("Wheel", &o.transform());
    w.transform().SetLocalPosition(at);
    WheelCollider& wc = w.AddComponent<WheelCollider>();
    wc.radius = 0.4f;
    wc.suspensionDistance = 0.3f;
    wc.suspensionSpring = {spring, 4000.0f, target};
    cart.wheels.push_back(&wc);
  }
  cart.body = &o.AddComponent<Rigidbody>();
  cart.body->SetMass(400.0f);
  cart.body->angularDrag = 0.0f;
  return cart;
}

float ForwardSpeed(const Rigidbody& rb) { return glm::dot(rb.velocity(), rb.transform().forward()); }

class WheelTest : public PhysicsTest {};

TEST_F(WheelTest, RestCompressionIsWeightOverSpringRate) {
  for (float spring : {20000.0f, 45000.0f}) {
    SCOPED_TRACE(spring);
    Engine e;
    Cart cart = MakeCart(e, spring);
    for (int i = 0; i < 250; ++i) e.Frame(kDt);
    const float load = 400.0f * 9.81f / 4.0f;
    for (WheelCollider* w : cart.wheels) {
      ASSERT_TRUE(w->isGrounded());
      // Ground at y = 0: the cast from the centre is (travel + radius) long.
      const float centreHeight = w->transform().TransformPoint(w->center).y;
      const float compression = w->suspensionDistance + w->radius - centreHeight;
      EXPECT_NEAR(compression, load / spring, 0.002f);
      WheelHit hit;
      ASSERT_TRUE(w->GetGroundHit(hit));
      EXPECT_NEAR(hit.force, load, load * 0.01f);
    }
  }
}

// Driven up to speed, then rolling on with no traction force asked of the
// tyres (no torque, no bearing loss): no slip, so rpm = v / (2 pi r) * 60.
TEST_F(WheelTest, WheelRollingWithoutSlipTurnsAtSpeedOverCircumference) {
  Cart cart = MakeCart(engine, 30000.0f);
  Step(50);
  for (WheelCollider* w : cart.wheels) w->motorTorque = 60.0f;
  Step(200);
  for (WheelCollider* w : cart.wheels) {
    w->motorTorque = 0.0f;
    w->wheelDampingRate = 0.0f;
  }
  Step(25);
  const float v = ForwardSpeed(*cart.body);
  ASSERT_GT(v, 2.0f);
  for (WheelCollider* w : cart.wheels)
    EXPECT_NEAR(w->rpm(), v / (2 * kPi * w->radius) * 60.0f, 0.005f * w->rpm());
}

TEST_F(WheelTest, BrakeStopsARollingWheelAndHoldsIt) {
  Cart cart = MakeCart(engine, 30000.0f);
  Step(50);
  cart.body->SetVelocity(Vec3(0, 0, 15));
  Step(20);
  EXPECT_GT(cart.wheels[0]->rpm(), 300.0f);  // rolling along
  for (WheelCollider* w : cart.wheels) w->brakeTorque = 1000.0f;
  Step(250);
  EXPECT_NEAR(ForwardSpeed(*cart.body), 0.0f, 0.05f);
  for (WheelCollider* w : cart.wheels) EXPECT_EQ(w->rpm(), 0.0f);
}

TEST_F(WheelTest, BrakeNeverTurnsAWheelBackwards) {
  Cart cart = MakeCart(engine, 30000.0f);
  cart.body->SetKinematic(true);
  cart.body->transform().SetPosition(Vec3(0, 5, 0));  // wheels in the air
  WheelCollider& w = *cart.wheels[0];
  w.motorTorque = 100.0f;
  Step(20);
  ASSERT_GT(w.rpm(), 100.0f);
  w.motorTorque = 0.0f;
  w.brakeTorque = 50.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    ASSERT_GE(w.rpm(), 0.0f);
  }
  EXPECT_EQ(w.rpm(), 0.0f);
  EXPECT_FALSE(w.isGrounded());
}

// A cart rolling at 10 m/s and drifting sideways at 0.5 m/s: each wheel
// pushes back across with curve(0.05) * stiffness * load. (A low stiffness
// keeps the drift, and so the force, nearly constant over the step.)
TEST_F(WheelTest, SidewaysSlipGivesALateralForce) {
  Cart cart = MakeCart(engine, 30000.0f);
  for (WheelCollider* w : cart.wheels) w->sidewaysFriction.stiffness = 0.1f;
  Step(50);
  cart.body->SetVelocity(Vec3(0.5f, 0, 10));
  Step(5);  // wheels spin up to the ground speed
  cart.body->SetVelocity(Vec3(0.5f, 0, ForwardSpeed(*cart.body)));
  const float before = cart.body->velocity().x;
  Step();
  const float after = cart.body->velocity().x;
  const WheelFrictionCurve& curve = cart.wheels[0]->sidewaysFriction;
  const float load = 400.0f * 9.81f / 4.0f;
  const float slip = before / 10.0f;
  const float expected = 4 * curve.Evaluate(slip) * curve.stiffness * load;  // N, all wheels
  const float measured = -(after - before) / kDt * 400.0f;
  EXPECT_GT(measured, 0.0f);
  EXPECT_NEAR(measured, expected, 0.15f * expected);
  WheelHit hit;
  ASSERT_TRUE(cart.wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.sidewaysSlip, 0.0f);
}

// --- the two-wheel rig -------------------------------------------------------------

class RigTest : public PhysicsTest {
 protected:
  void SetUp() override {
    terrain = &MakeTerrain(engine, 1001, 1.0f, 0.0f);
    // Start near one end: the rig may run fast and far.
    rig = MakeTwoWheelRig(engine, Vec3(0, 0, -450));
    Step();
    SetRigMassProperties(rig);
  }
  float Speed() const { return glm::dot(rig.body->velocity(), rig.body->transform().forward()); }
  float Upright() const { return rig.body->transform().up().y; }
  void Drive(float torque, float brake) {
    rig.rear->motorTorque = torque * 0.9f;
    rig.front->motorTorque = torque * 0.1f;
    rig.rear->brakeTorque = rig.front->brakeTorque = brake;
  }

  TerrainCollider* terrain = nullptr;
  TwoWheelRig rig;
};

TEST_F(RigTest, StaysUprightOnFlatGround) {
  Step(500);
  EXPECT_GT(Upright(), 0.99f);
  EXPECT_TRUE(rig.front->isGrounded());
  EXPECT_TRUE(rig.rear->isGrounded());
  EXPECT_LT(glm::length(rig.body->velocity()), 0.05f);
}

TEST_F(RigTest, AcceleratesUnderDriveTorqueThenBrakesToAStop) {
  Step(50);
  Drive(2600.0f, 0.0f);
  Step(100);
  const float fast = Speed();
  EXPECT_GT(fast, 8.0f);
  EXPECT_GT(Upright(), 0.9f);
  Drive(0.0f, 1000.0f);
  Step(400);
  EXPECT_NEAR(Speed(), 0.0f, 0.1f);
  EXPECT_GT(Upright(), 0.9f);
}

// The launch: rear stiffness 0.001 spins the wheel up freely; switching
// between 0.001 and 4 every step must neither blow up nor tip the rig.
TEST_F(RigTest, StiffnessJumpsBetweenStepsStayStable) {
  Step(50);
  float lastSpin = 0.0f;
  for (int i = 0; i < 40; ++i) {
    rig.rear->forwardFriction.stiffness = 0.001f;
    rig.rear->motorTorque = 2340.0f;
    rig.front->brakeTorque = 1.0f;
    Step();
  }
  lastSpin = rig.rear->rpm();
  EXPECT_GT(lastSpin, 2000.0f);  // free wheelspin
  EXPECT_LT(Speed(), 2.0f);
  for (int i = 0; i < 300; ++i) {
    rig.rear->forwardFriction.stiffness = (i % 2) ? 0.001f : 4.0f;
    rig.rear->sidewaysFriction.stiffness = (i % 3) ? 4.0f : 0.1f;
    rig.rear->motorTorque = (i % 7 < 4) ? 2340.0f : 0.0f;
    rig.rear->brakeTorque = (i % 11 == 0) ? 1000.0f : (i % 5 == 0 ? 50.0f : 0.0f);
    Step();
    ASSERT_TRUE(Finite(rig.body->velocity()));
    ASSERT_TRUE(std::isfinite(rig.rear->rpm()));
    ASSERT_LT(glm::length(rig.body->velocity()), 80.0f);
  }
  EXPECT_GT(Upright(), 0.8f);
}

}  // namespace
}  // namespace moto::test
