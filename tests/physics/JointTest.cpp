// Character joints: twist and swing limits hold under an impulse; projection
// puts a drifting limb back on its anchor.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"

namespace moto::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A 1 m limb along x hanging from a world anchor at its end, gravity off.
  CharacterJoint& Limb(float twist, float swing1, float swing2) {
    auto batch = engine.DeferAwake();
    GameObject& o = engine.CreateObject("Limb");
    o.transform().SetPosition(Vec3(0.5f, 5, 0));
    CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
    c.radius = 0.1f;
    c.height = 1.0f;
    c.direction = 0;
    body = &o.AddComponent<Rigidbody>();
    body->SetMass(5);
    body->useGravity = false;
    body->angularDrag = 0;
    body->maxAngularVelocity = 50;
    CharacterJoint& j = o.AddComponent<CharacterJoint>();
    j.anchor = Vec3(-0.5f, 0, 0);
    j.axis = kRight;
    j.swingAxis = kUp;
    j.lowTwistLimit.limit = -twist;
    j.highTwistLimit.limit = twist;
    j.swing1Limit.limit = swing1;
    j.swing2Limit.limit = swing2;
    return j;
  }
  // Angle between the limb's axis and where it started, degrees.
  float Swing() const { return std::acos(std::clamp(body->transform().right().x, -1.0f, 1.0f)) * kRad2Deg; }
  // Turn about the limb's own axis, degrees.
  float Twist() const {
    const Quat q = body->transform().rotation();
    const Vec3 axis = body->transform().right();
    const float along = glm::dot(Vec3(q.x, q.y, q.z), axis);
    return std::abs(2.0f * std::atan2(along, q.w)) * kRad2Deg;
  }

  Rigidbody* body = nullptr;
};

TEST_F(JointTest, SwingLimitHoldsUnderAnImpulse) {
  Limb(10, 20, 20);
  Step();
  // A kick sideways at the free end: about 10 rad/s of swing.
  body->AddForceAtPosition(Vec3(0, 0, 6), Vec3(1, 5, 0), ForceMode::Impulse);
  float worst = 0;
  for (int i = 0; i < 100; ++i) {
    Step();
    worst = std::max(worst, Swing());
  }
  EXPECT_GT(worst, 10.0f);  // it did swing
  EXPECT_LT(worst, 20.0f + 6.0f);
  EXPECT_LT(Swing(), 20.0f + 2.0f);
  EXPECT_LT(body->transform().TransformPoint(Vec3(-0.5f, 0, 0)).x, 0.05f);
}

TEST_F(JointTest, TwistLimitHoldsUnderAnImpulse) {
  Limb(10, 30, 30);
  Step();
  body->AddTorque(Vec3(0.25f, 0, 0), ForceMode::Impulse);  // 10 rad/s of twist
  float worst = 0;
  for (int i = 0; i < 100; ++i) {
    Step();
    worst = std::max(worst, Twist());
  }
  // At most one step's travel (10 rad/s * 0.02 s = 11.5 degrees) past the
  // limit before the joint catches it, and back inside once it has.
  EXPECT_GT(worst, 5.0f);
  EXPECT_LT(worst, 10.0f + 11.5f);
  EXPECT_LT(Twist(), 10.0f + 2.0f);
}

TEST_F(JointTest, ProjectionSnapsADriftingBodyBack) {
  for (bool projection : {false, true}) {
    SCOPED_TRACE(projection ? "projection on" : "projection off");
    Engine e;
    GameObject& o = e.CreateObject("Limb");
    o.transform().SetPosition(Vec3(0.5f, 5, 0));
    o.AddComponent<SphereCollider>().radius = 0.2f;
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.useGravity = false;
    CharacterJoint& j = o.AddComponent<CharacterJoint>();
    j.anchor = Vec3(-0.5f, 0, 0);
    j.enableProjection = projection;
    j.projectionDistance = 0.1f;
    e.Frame(kDt);
    // Teleported well away: the solver alone pulls it back over many steps.
    o.transform().SetPosition(Vec3(3, 5, 0));
    e.Frame(kDt);
    if (projection)
      EXPECT_LE(j.AnchorError(), 0.1f + 1e-4f);
    else
      EXPECT_GT(j.AnchorError(), 0.5f);
  }
}

// Twist limits need not be symmetric: turning one way stops at the high
// limit, the other way at the low one (angles as the engine's rotations).
TEST_F(JointTest, AsymmetricTwistLimits) {
  for (float direction : {1.0f, -1.0f}) {
    SCOPED_TRACE(direction);
    for (GameObject* o : engine.RootObjects()) engine.Destroy(*o);
    CharacterJoint& j = Limb(10, 30, 30);
    j.lowTwistLimit.limit = -10;
    j.highTwistLimit.limit = 40;
    Step();
    body->AddTorque(Vec3(0.1f * direction, 0, 0), ForceMode::Impulse);  // 4 rad/s
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      Step();
      const Quat q = body->transform().rotation();
      furthest = std::max(furthest, direction * 2.0f * std::atan2(q.x, q.w) * kRad2Deg);
    }
    // Within one step's travel (4.6 degrees) past the limit.
    EXPECT_NEAR(furthest, direction > 0 ? 40.0f : 10.0f, 5.0f);
  }
}

// Swing 1 turns about swingAxis, swing 2 about axis x swingAxis: a limb
// along x with swingAxis y swings towards z by up to swing 1, towards y by
// up to swing 2.
TEST_F(JointTest, EachSwingLimitHasItsOwnAxis) {
  struct Case {
    const char* what;
    Vec3 kick;  // at the free end, N s
    float limit;
  } cases[] = {{"about the swing axis: swing 1", Vec3(0, 0, 2), 10.0f},
               {"about the third axis: swing 2", Vec3(0, 2, 0), 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (GameObject* o : engine.RootObjects()) engine.Destroy(*o);
    Limb(5, 10, 40);
    Step();
    body->AddForceAtPosition(c.kick, Vec3(1, 5, 0), ForceMode::Impulse);
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      Step();
      furthest = std::max(furthest, Swing());
    }
    EXPECT_NEAR(furthest, c.limit, 6.0f);
  }
}

// Set up the way the rider's sway body is: moved into place and given its
// limits after the joint first woke; the joint anchors where it was put.
TEST_F(JointTest, ChangedSettingsRebuildTheJointWhereTheBodyIsNow) {
  CharacterJoint& j = Limb(10, 20, 20);
  Step();
  body->transform().SetPosition(Vec3(0.5f, 8, 0));
  j.swing1Limit.limit = 15;
  j.swing1Limit.bounciness = 0.7f;
  Step(20);
  EXPECT_NEAR(body->transform().position().y, 8.0f, 1e-3f);
  EXPECT_LT(j.AnchorError(), 1e-3f);
}

}  // namespace
}  // namespace moto::test
