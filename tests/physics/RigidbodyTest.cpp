// Rigid bodies against the analytic motion: gravity, the drag rule, the
// maximum angular velocity, resting contact; centre of mass and inertia;
// kinematic bodies; interpolation.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/core/Transform.h"

namespace moto::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

// Each step integrates v += g dt, then the drag rule v /= (1 + k dt); so a
// body with drag k slides at v0 / (1 + k dt)^n and falls towards exactly g / k.
struct MotionCase {
  const char* what;
  Vec3 v0, w0;
  float drag, angularDrag, maxAngular;
  bool gravity;
  int steps;
  Vec3 v, w;  // expected
  float tolerance;
};

TEST_F(RigidbodyTest, MotionMatchesTheAnalyticResult) {
  const float g = 9.81f, dt = kDt;
  const MotionCase cases[] = {
      {"free fall for 1 s", Vec3(0), Vec3(0), 0, 0, 7, true, 50, Vec3(0, -g * 1.0f, 0), Vec3(0), 1e-3f},
      {"drag 2 reaches exactly g / k", Vec3(0), Vec3(0), 2, 0, 7, true, 600, Vec3(0, -g / 2, 0), Vec3(0),
       1e-3f},
      {"sliding with drag 0.5, no gravity", Vec3(10, 0, 0), Vec3(0), 0.5f, 0, 7, false, 50,
       Vec3(10 / std::pow(1 + 0.5f * dt, 50.0f), 0, 0), Vec3(0), 1e-3f},
      {"spin with angular drag 1", Vec3(0), Vec3(0, 5, 0), 0, 1, 7, false, 10, Vec3(0),
       Vec3(0, 5 / std::pow(1 + dt, 10.0f), 0), 1e-3f},
      {"spin capped by the maximum", Vec3(0), Vec3(0, 20, 0), 0, 0, 2, false, 1, Vec3(0), Vec3(0, 2, 0),
       1e-4f},
      {"no gravity, no drag: coasting", Vec3(1, 2, 3), Vec3(0), 0, 0, 7, false, 30, Vec3(1, 2, 3), Vec3(0),
       1e-5f},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject& o = e.CreateObject("Ball");
    o.transform().SetPosition(Vec3(0, 100, 0));
    o.AddComponent<SphereCollider>();
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.drag = c.drag;
    rb.angularDrag = c.angularDrag;
    rb.maxAngularVelocity = c.maxAngular;
    rb.useGravity = c.gravity;
    rb.SetVelocity(c.v0);
    rb.SetAngularVelocity(c.w0);
    for (int i = 0; i < c.steps; ++i) e.Frame(dt);
    EXPECT_NEAR(glm::length(rb.velocity() - c.v), 0.0f, c.tolerance);
    EXPECT_NEAR(glm::length(rb.angularVelocity() - c.w), 0.0f, c.tolerance);
  }
}

TEST_F(RigidbodyTest, FreeFallHeightWithinTheStepError) {
  Rigidbody& ball = Ball(Vec3(0, 100, 0));
  Step(50);
  // Semi-implicit Euler lands g t dt / 2 below the exact parabola.
  const float t = 1.0f, g = 9.81f;
  EXPECT_NEAR(ball.transform().position().y, 100 - 0.5f * g * t * t - 0.5f * g * t * kDt, 1e-3f);
}

TEST_F(RigidbodyTest, BoxComesToRestOnTheGround) {
  Ground();
  Rigidbody& box = Box(Vec3(0, 2, 0));
  Step(150);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(box.velocity()), 0.02f);
}

// A 2 m tall post tilted 15 degrees towards -x, past its 11.3 degree tipping
// angle, falls that way; with its centre of mass moved towards +x, over the
// supporting edge, it swings back the other way instead. The inertia read
// before the move and written back after it stays as it was.
TEST_F(RigidbodyTest, CentreOfMassDecidesHowABodyTipsNotItsInertia) {
  for (bool shifted : {false, true}) {
    SCOPED_TRACE(shifted ? "centre of mass over the edge" : "centre of mass in the middle");
    Engine e;
    GameObject& g = e.CreateObject("Ground");
    g.transform().SetPosition(Vec3(0, -0.5f, 0));
    g.AddComponent<BoxCollider>().size = Vec3(50, 1, 50);
    GameObject& o = e.CreateObject("Post");
    o.transform().SetPosition(Vec3(0, 1.025f, 0));
    o.transform().SetRotation(glm::angleAxis(15.0f * kDeg2Rad, kForward));
    o.AddComponent<BoxCollider>().size = Vec3(0.4f, 2.0f, 0.4f);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(10);
    const Vec3 inertia = rb.inertiaTensor();
    const Vec3 before = o.transform().position();
    if (shifted) {
      rb.SetCenterOfMass(Vec3(0.15f, -0.5f, 0));
      rb.SetInertiaTensor(inertia);
      EXPECT_EQ(o.transform().position(), before);
      EXPECT_EQ(rb.inertiaTensor(), inertia);
    }
    for (int i = 0; i < 150; ++i) e.Frame(kDt);
    const float lean = o.transform().up().x;  // < 0: top towards -x
    if (shifted)
      EXPECT_GT(lean, 0.0f);
    else
      EXPECT_LT(lean, -0.8f);
  }
}

TEST_F(RigidbodyTest, CentreOfMassChangeDoesNotMoveTheObject) {
  Rigidbody& rb = Box(Vec3(1, 5, 2));
  rb.useGravity = false;
  rb.SetAngularVelocity(Vec3(0, 1, 0));
  Step();
  const Vec3 p = rb.transform().position();
  rb.SetCenterOfMass(Vec3(0.3f, -0.4f, 0.2f));
  EXPECT_EQ(rb.transform().position(), p);
  EXPECT_NEAR(glm::length(rb.worldCenterOfMass() - rb.transform().TransformPoint(Vec3(0.3f, -0.4f, 0.2f))), 0,
              1e-5f);
  Step();
  // One step of spin about the new centre: the object moves by little.
  EXPECT_LT(glm::length(rb.transform().position() - p), 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyHoldsStillThenFallsFromRestWhenReleased) {
  Rigidbody& rb = Box(Vec3(0, 10, 0));
  rb.SetKinematic(true);
  Step(20);
  EXPECT_EQ(rb.transform().position(), Vec3(0, 10, 0));
  rb.SetKinematic(false);
  Step();
  EXPECT_NEAR(rb.velocity().y, -9.81f * kDt, 1e-4f);
  EXPECT_NEAR(rb.transform().position().y, 10 - 9.81f * kDt * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesOthers) {
  Ground();
  Rigidbody& pusher = Box(Vec3(-2, 0.5f, 0), Vec3(1), 1, "Pusher");
  pusher.SetKinematic(true);
  Rigidbody& crate = Box(Vec3(0, 0.5f, 0), Vec3(1), 1, "Crate");
  Step(10);
  for (int i = 0; i < 100; ++i) {
    pusher.transform().SetPosition(pusher.transform().position() + Vec3(2.0f * kDt, 0, 0));
    Step();
  }
  // The pusher travelled 4 m from x = -2; the crate was in front of it.
  EXPECT_GT(crate.transform().position().x, 2.9f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  Rigidbody& ball = Ball(Vec3(0, 50, 0));
  ball.interpolation = RigidbodyInterpolation::Interpolate;
  Step(10);
  const float y1 = ball.transform().position().y;
  Step();
  const float y2 = ball.transform().position().y;
  engine.Frame(kDt * 0.5f);  // no fixed step falls in this frame
  Vec3 p;
  Quat q;
  ball.GetInterpolatedPose(p, q);
  EXPECT_NEAR(p.y, 0.5f * (y1 + y2), 1e-4f);
}

TEST_F(RigidbodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float dv;  // of a 2 kg body pushed with 10 along x, over one step
  } cases[] = {{ForceMode::Force, 10.0f / 2 * kDt},
               {ForceMode::Acceleration, 10.0f * kDt},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Engine e;
    GameObject& o = e.CreateObject("Ball");
    o.AddComponent<SphereCollider>();
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(2);
    rb.useGravity = false;
    rb.AddForce(Vec3(10, 0, 0), c.mode);
    e.Frame(kDt);
    EXPECT_NEAR(rb.velocity().x, c.dv, 1e-4f);
  }
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesTheWorld) {
  Ground();
  Rigidbody& a = Box(Vec3(0, 3, 0));
  Step(5);
  engine.Destroy(a.gameObject());
  Step(5);
  Rigidbody& b = Box(Vec3(0, 3, 0));
  Step(100);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace moto::test
