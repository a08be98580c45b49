// The rider on a bike of the test course. The bike is held (its physics step
// off, its body kinematic) so each case sets speed, throttle, roll and pitch.
#include <gtest/gtest.h>

#include "../support/BikeCourse.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "rider/RiderBuilder.h"
#include "rider/hareket.h"

namespace moto::test {

void AddHeadlessRenderer(Engine& engine);  // HeadlessRenderer.cpp

namespace {

class RiderFixture : public ::testing::Test {
 protected:
  explicit RiderFixture(bool ai = false) : course(false) {
    bike = &course.AddBike("Bike", ai);
    rider = BuildRider(course.engine, bike->gameObject(), RiderLook::Default(1));
    h = rider.posture;
    course.Frames(1);
    bike->SetEnabled(false);
    bike->GetComponent<Rigidbody>()->SetKinematic(true);
    View(1);
  }
  // Holds the bike at `kmh` with throttle `vertical` and roll / pitch in degrees.
  void Ride(float kmh, float vertical, float roll = 0.0f, float pitch = 0.0f, int frames = 1) {
    bike->bikeSpeed = kmh;
    bike->Vertical = vertical;
    bike->transform().SetLocalRotation(Euler(pitch, 0.0f, roll));
    course.Frames(frames);
  }
  // The chase camera's view, as the player's choice it keeps each frame.
  void View(int index) {
    course.smoothCam->currentIndex = index;
    course.smoothCam->index = index;
  }
  std::vector<CapsuleCollider*> Capsules() {
    return rider.root->GetComponentsInChildren<CapsuleCollider>(true);
  }

  BikeCourse course;
  MBike* bike = nullptr;
  BuiltRider rider;
  hareket* h = nullptr;
};

// A rival's rider is one renderer (its helmet in the body's mesh); the
// player's keeps the helmet apart for the head view to hide.
TEST(RiderModel, ARivalsHelmetIsPartOfItsBody) {
  struct StillDriver final : BikeDriver {
    void Drive(MBike&, float, float& vertical, float& horizontal) override { vertical = horizontal = 0.0f; }
  };
  BikeCourse course(false);
  MBike& player = course.AddBike("Bike", false);
  MBike& rival = course.AddBike("Rival", true);
  rival.driver = &rival.gameObject().AddComponent<StillDriver>();
  const BuiltRider mine = BuildRider(course.engine, player.gameObject(), RiderLook::Default(1));
  const BuiltRider theirs = BuildRider(course.engine, rival.gameObject(), RiderLook::Default(1));
  const auto renderers = [](const BuiltRider& r) {
    return r.root->GetComponentsInChildren<SkinnedMeshRenderer>(true);
  };
  ASSERT_EQ(renderers(mine).size(), 2u);
  ASSERT_EQ(renderers(theirs).size(), 1u);
  const std::size_t body = renderers(mine)[0]->sharedMesh->vertices.size(),
                    helmet = renderers(mine)[1]->sharedMesh->vertices.size();
  EXPECT_EQ(renderers(theirs)[0]->sharedMesh->vertices.size(), body + helmet);
  EXPECT_TRUE(theirs.root->transform().Find(objectnames::kHead)) << "the head object stays";
}

TEST_F(RiderFixture, BuiltWithTheNamedPartsAndAFrozenRagdoll) {
  ASSERT_TRUE(h->hip && h->head && h->rbhip && h->oynator && h->driverRender);
  EXPECT_EQ(h->Motor.get(), bike);
  EXPECT_EQ(h->Durum.size(), 38u);
  EXPECT_EQ(h->rbody.size(), 11u);
  for (const Ref<Rigidbody>& b : h->rbody) EXPECT_TRUE(b->isKinematic());
  for (CapsuleCollider* c : Capsules()) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(h->kafa.empty());
}

// Speed classes with their hysteresis: 0 fast, 1 slow braking, 2 slow
// accelerating, 3 stopped.
TEST_F(RiderFixture, SpeedClassesWithHysteresis) {
  struct Step {
    float kmh, vertical;
    int hiz;
  } steps[] = {
      {20, 1, 0},                   // fast: both offsets set
      {14, -1, 0},                  // still fast down to 13 km/h
      {12, -1, 1},                  // slow, braking
      {4, -1, 1},   {2.5f, -1, 1},  // not yet stopped: below 1 km/h until once under 2
      {1.5f, 0, 1},                 // under 2: the offset goes ...
      {2.5f, 0, 3},                 // ... and below 3 km/h now counts as stopped
      {8, 1, 2},                    // slow, accelerating
      {8, 0, 2},                    // no throttle either way keeps the class
      {14, 1, 2},                   // from below 10 the fast class starts at 15
      {15, 1, 0},
  };
  for (const Step& s : steps) {
    Ride(s.kmh, s.vertical);
    EXPECT_EQ(h->hiz, s.hiz) << s.kmh << " km/h";
  }
}

// Which foot goes down: the side the bike leans to at walking pace, both
// feet when stopped upright, none when fast.
TEST_F(RiderFixture, FootDownStates) {
  struct Case {
    const char* what;
    float kmh, vertical, roll;
    int yerAyak;
    bool left, right;
  } cases[] = {
      {"stopped upright", 0, 0, 0, 3, true, true},
      {"stopped leaning left", 0, 0, 6, 1, true, false},
      {"stopped leaning right", 0, 0, -6, 2, false, true},
      {"fast leaning left", 20, 1, 6, 0, false, false},
      {"fast leaning right", 20, 1, -6, 0, false, false},
      {"braking slowly leaning left", 8, -1, 6, 1, true, false},
      {"accelerating slowly leaning right", 8, 1, -6, 2, false, true},
      {"accelerating slowly leaning left", 8, 1, 6, 0, false, false},
  };
  for (const Case& c : cases) {
    Ride(20, 1, 0, 0, 5);  // back to riding, feet up, latch open
    Ride(c.kmh, c.vertical, c.roll, 0, 30);
    EXPECT_EQ(h->yerAyak, c.yerAyak) << c.what;
    EXPECT_EQ(h->lfdown, c.left) << c.what;
    EXPECT_EQ(h->rfdown, c.right) << c.what;
  }
}

TEST_F(RiderFixture, StoppedUprightBothFeetShiftOutToTheLimit) {
  Ride(0, 0, 0, 0, 60);
  EXPECT_EQ(h->yerAyak, 3);
  EXPECT_FLOAT_EQ(h->gyroDeltaLeft, 0.15f);
  EXPECT_FLOAT_EQ(h->gyroDeltaRight, 0.15f);
  // The targets moved outwards by the shift.
  EXPECT_NEAR(h->IK_leftFootTarget->localPosition().x, h->leftFoot.x - 0.15f, 1e-5f);
  EXPECT_NEAR(h->IK_rightFootTarget->localPosition().x, h->rightFoot.x + 0.15f, 1e-5f);
}

TEST_F(RiderFixture, LeanAndSlopeClasses) {
  struct Case {
    float roll, pitch;
    int yatis, slope;
  } cases[] = {
      {0, 0, 0, 0},     // upright, level
      {5, 0, 0, 0},     // lean threshold itself is still upright
      {7, 0, 8, 0},     // leaning left a little
      {20, 0, 24, 0},   // hard left
      {-7, 0, 16, 0},   // right a little
      {-20, 0, 32, 0},  // hard right
      {0, 15, 0, 2},    // nose down: downhill
      {0, -15, 0, 4},   // nose up: uphill
      {0, 9, 0, 0},
  };
  for (const Case& c : cases) {
    Ride(30, 1, c.roll, c.pitch);
    EXPECT_EQ(h->yatis, c.yatis) << c.roll;
    EXPECT_EQ(h->yokus_inis, c.slope) << c.pitch;
    EXPECT_EQ(h->durum, c.yatis + 1 + c.slope);
  }
}

TEST_F(RiderFixture, LeansIntoTheTurnAndForwardUnderThrottle) {
  Ride(40, 1, 20, 0, 120);
  EXPECT_GT(h->yanAci, 5.0f) << "leans left with the bike";
  EXPECT_LE(h->yanAci, 20.0f + 1e-4f);
  EXPECT_FLOAT_EQ(h->onAci, h->onMax);
  Ride(40, 0, -20, 0, 240);
  EXPECT_LT(h->yanAci, -5.0f);
  EXPECT_GT(h->yanAciNorm, 180.0f);
  EXPECT_FLOAT_EQ(h->onAci, 0.0f);
}

TEST_F(RiderFixture, ThrowOffWithTheImpulseAndBackOnTheSeatAtRestart) {
  bike->ragdollSpeed = Vec3(3.0f, -1.0f, 4.0f);
  bike->crashed = true;
  h->FixedUpdate();  // the rider's part of a step, before the physics of it
  EXPECT_TRUE(h->ragdoll);
  EXPECT_TRUE(bike->ragdoll);
  EXPECT_FALSE(h->oynator->enabled());
  for (const Ref<Rigidbody>& b : h->rbody) EXPECT_FALSE(b->isKinematic());
  for (CapsuleCollider* c : Capsules()) EXPECT_TRUE(c->enabled());
  // Impulse (100 vx, 200, 100 vz) on the hips, no physics step since.
  const Vec3 v = h->rbhip->velocity();
  const float m = h->rbhip->mass();
  EXPECT_NEAR(v.x, 300.0f / m, 0.05f);
  EXPECT_NEAR(v.y, 200.0f / m, 0.05f);
  EXPECT_NEAR(v.z, 400.0f / m, 0.05f);
  course.Frames(30);
  EXPECT_TRUE(h->ragdoll) << "thrown once, stays a ragdoll";

  bike->crashed = false;
  bike->restartSignal = true;
  h->FixedUpdate();
  EXPECT_FALSE(bike->restartSignal);
  EXPECT_FALSE(h->ragdoll);
  EXPECT_FALSE(bike->ragdoll);
  EXPECT_TRUE(h->oynator->enabled());
  EXPECT_EQ(h->durum, 2);
  for (const Ref<Rigidbody>& b : h->rbody) EXPECT_TRUE(b->isKinematic());
  for (CapsuleCollider* c : Capsules()) EXPECT_FALSE(c->enabled());
  EXPECT_EQ(rider.root->transform().localPosition(), h->adamLocNorm);
}

TEST_F(RiderFixture, ProbesRunEveryEightFramesExceptInViewZero) {
  View(0);
  Ride(0, 0, 0, 0, 16);
  EXPECT_EQ(h->leftHit.distance, 0.0f);
  EXPECT_EQ(h->rightHit.distance, 0.0f);
  View(1);
  Ride(0, 0, 0, 0, 16);
  EXPECT_GT(h->leftHit.distance, 0.0f);
  EXPECT_GT(h->rightHit.distance, 0.0f);
  // The ground is at y 0: its point, seen from the body frame, is below it.
  EXPECT_LT(h->IK_left.y, 0.0f);
}

TEST_F(RiderFixture, HeadOnlyCastsItsShadowInTheHeadCamera) {
  View(0);
  course.smoothCam->headoff = true;
  course.Frames(1);
  EXPECT_EQ(h->kafa.front()->shadowCastingMode, ShadowCastingMode::ShadowsOnly);
  View(1);
  course.Frames(1);
  EXPECT_EQ(h->kafa.front()->shadowCastingMode, ShadowCastingMode::On);
}

class ComputerRiderFixture : public RiderFixture {
 protected:
  ComputerRiderFixture() : RiderFixture(true) {}
};

// Out of view a computer rider is neither probed nor posed; but a fall
// moves bodies of the physics world, so it falls all the same: whether a
// camera sees it must not change the race.
TEST_F(ComputerRiderFixture, OutOfViewSkipsThePoseNotTheFall) {
  ASSERT_FALSE(h->driverRender->isVisible());
  Ride(0, 0, 0, 0, 16);
  EXPECT_EQ(h->leftHit.distance, 0.0f);
  EXPECT_FALSE(h->oynator->enabled()) << "not posed";
  bike->crashed = true;
  course.Frames(2);
  EXPECT_TRUE(h->ragdoll);
  EXPECT_TRUE(bike->ragdoll);
}

// Thrown off where the camera saw it and put back where it does not: the
// rider is seated again all the same, or its ragdoll keeps the bike from
// riding on for the rest of the race.
TEST_F(ComputerRiderFixture, ThrownInViewIsSeatedAgainOutOfView) {
  AddHeadlessRenderer(course.engine);
  course.smoothCam->SetEnabled(false);
  Transform& cam = course.camera->transform();
  const Vec3 at = bike->transform().position();
  cam.SetPosition(at + Vec3(0.0f, 2.0f, -8.0f));
  cam.LookAt(at);
  course.Frames(2);
  ASSERT_TRUE(h->driverRender->isVisible());
  bike->crashed = true;
  course.Frames(1);
  ASSERT_TRUE(h->ragdoll);
  cam.LookAt(at + Vec3(0.0f, 0.0f, -100.0f));
  course.Frames(2);
  ASSERT_FALSE(h->driverRender->isVisible());
  bike->crashed = false;
  bike->restartSignal = true;
  course.Frames(1);
  EXPECT_FALSE(bike->restartSignal);
  EXPECT_FALSE(h->ragdoll);
  EXPECT_FALSE(bike->ragdoll);
  for (const Ref<Rigidbody>& b : h->rbody) EXPECT_TRUE(b->isKinematic());
  for (CapsuleCollider* c : Capsules()) EXPECT_FALSE(c->enabled());
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// The garage's display rider: its ragdoll frozen so the model never falls.
TEST(GarageRider, RagdollBodiesFrozenForDisplay) {
  Engine engine;
  GameObject& stand = engine.CreateObject("garage");
  BuiltRider r = BuildGarageRider(engine, stand.transform(), RiderLook::Default(5));
  engine.Frame(1.0f / 60.0f);
  const auto bodies = r.root->GetComponentsInChildren<Rigidbody>(true);
  ASSERT_EQ(bodies.size(), 11u);
  for (const Rigidbody* b : bodies) {
    EXPECT_TRUE(b->isKinematic());
    EXPECT_FALSE(b->useGravity);
    EXPECT_EQ(b->mass(), 10.0f);
  }
  for (const CharacterJoint* j : r.root->GetComponentsInChildren<CharacterJoint>(true))
    EXPECT_TRUE(j->enableProjection);
  ASSERT_TRUE(r.root->transform().Find("Armature/mixamorig:Hips"));
  ASSERT_TRUE(r.root->transform().Find("head"));
}

}  // namespace
}  // namespace moto::test
