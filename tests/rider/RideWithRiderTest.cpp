// A rider and the bike's sound on a bike that really runs: ridden down the
// course it stays seated and the bike keeps going; a crash throws it and
// the bike's own restart seats it again.
#include <gtest/gtest.h>

#include "../support/BikeCourse.h"
#include "bike/SFX.h"
#include "rider/RiderBuilder.h"
#include "rider/hareket.h"
#include "sounds/GameSounds.h"

namespace moto::test {
namespace {

TEST(RideWithRider, SeatedWhileRidingThrownByACrashAndSeatedByTheRestart) {
  BikeCourse course;
  MBike& bike = course.AddBike("Bike", false);
  BuiltRider rider = BuildRider(course.engine, bike.gameObject(), RiderLook::Default(2));
  bike.gameObject().AddComponent<SFX>().Configure(GameSounds::Shared(), SFXTuning{});
  hareket& h = *rider.posture;
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  course.Frames(150);
  EXPECT_FALSE(bike.crashed);
  EXPECT_GT(bike.bikeSpeed, 20.0f);
  EXPECT_EQ(h.hiz, 0);
  EXPECT_GT(h.onAci, 0.0f) << "bent forward under throttle";
  // Still on the seat: the sway body keeps the rider within a few cm of it.
  const Vec3 seat = bike.transform().TransformPoint(Vec3(0.0f, 0.65f, -0.16f));
  EXPECT_LT(glm::length(rider.root->transform().position() - seat), 0.1f);

  bike.crashed = true;
  int steps = 0;
  bool thrown = false;
  while (bike.crashed && steps < 1000) {
    course.Frames(1);
    thrown = thrown || h.ragdoll;
    ++steps;
  }
  EXPECT_TRUE(thrown);
  course.Frames(2);
  EXPECT_FALSE(bike.restartSignal) << "the rider took the restart";
  EXPECT_FALSE(h.ragdoll);
  EXPECT_FALSE(bike.ragdoll);
  EXPECT_NEAR(rider.root->transform().localPosition().y, h.adamLocNorm.y, 0.02f);
}

}  // namespace
}  // namespace moto::test
