// Crash and restart on the test course: the crash angles, 2 s then 3 s on
// the ground, the third crash losing the race, the lives display, the
// restart pose, the blink with one kinematic second, the manual restart,
// and an opponent's crashes leaving the player's lives and camera alone.
#include <gtest/gtest.h>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

class CrashTest : public ::testing::Test {
 protected:
  BikeCourse course;
  MBike& bike = course.AddBike("Bike", false);
  void Step(int n = 1) { course.Frames(n); }
  // Steps from a declared crash until the bike asks for its restart.
  int StepsOnTheGround(MBike& b) {
    b.crashed = true;
    int n = 0;
    while (b.crashed && n < 1000) {
      Step();
      ++n;
    }
    return n;
  }
};

TEST_F(CrashTest, CrashAngles) {
  struct Case {
    Vec3 euler;  // pitch, yaw, roll
    bool crashes;
  } cases[] = {
      {{0, 0, 79}, false},                       // leaning hard but riding
      {{0, 0, 81}, true},                        // on its right side
      {{0, 0, 279}, true},                       // on its left side
      {{0, 0, 281}, false}, {{81, 0, 0}, true},  // nose down
      {{0, 0, 180}, true},                       // upside down
      {{0, 90, 0}, false},                       // heading plays no part
  };
  Step(2);
  for (const Case& c : cases) {
    bike.crashed = false;
    bike.transform().SetRotation(Euler(c.euler));
    Step();  // before the start: the body holds the pose, the test still runs
    EXPECT_EQ(bike.crashed, c.crashes) << c.euler.x << " " << c.euler.z;
    if (c.crashes) {
      EXPECT_NEAR(bike.CoM->localPosition().y, -0.2f, 1e-6f);
    }
  }
}

TEST_F(CrashTest, TwoSecondsThenThreeAndTheThirdLosesTheRace) {
  course.RunToStart();
  Step(5);
  EXPECT_EQ(StepsOnTheGround(bike), 101);  // 2 s of 0.02 s steps, strictly below zero
  EXPECT_EQ(bike.crashcount, 1);
  EXPECT_EQ(course.lives->failCount, 1);
  EXPECT_TRUE(bike.restartSignal);
  Step(60);
  EXPECT_EQ(StepsOnTheGround(bike), 151);
  EXPECT_EQ(course.lives->failCount, 2);
  EXPECT_FALSE(course.lives->isFail);
  Step(60);
  bike.crashed = true;
  Step();
  EXPECT_EQ(course.lives->failCount, 3);  // at once, before the restart
  EXPECT_TRUE(course.lives->isFail);
  EXPECT_TRUE(bike.isFailed);
  Step();
  EXPECT_TRUE(course.failsub->activeSelf());
  Step(200);
  EXPECT_FLOAT_EQ(bike.Vertical, -1.0f);  // the lost race holds the brake
}

TEST_F(CrashTest, LivesGoOneByOneAndTheNextFlickers) {
  course.RunToStart();
  GameObject& head3 = *course.lives->head3;
  bike.crashed = true;
  Step(2);
  EXPECT_TRUE(course.lives->crashstart);
  EXPECT_TRUE(head3.GetComponent<flicker>()->enabled());
  EXPECT_TRUE(head3.activeSelf());
  while (bike.crashed) Step();
  Step();
  EXPECT_FALSE(head3.activeSelf());
  Step(60);
  bike.crashed = true;
  Step(2);
  EXPECT_TRUE(course.lives->head2->GetComponent<flicker>()->enabled());
  while (bike.crashed) Step();
  Step();
  EXPECT_FALSE(course.lives->head2->activeSelf());
  EXPECT_TRUE(course.lives->head1->activeSelf());
}

TEST_F(CrashTest, RestartPoseBlinkAndOneKinematicSecond) {
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  Step(100);
  AiMotorv3& tracker = *bike.aiScript;
  const int node = tracker.pathindex;
  ASSERT_GT(node, 3);
  bike.EngineRPM = 5000;
  int gear = bike.CurrentGear;
  bike.crashed = true;
  int steps = 0;
  while (bike.crashed) {
    gear = bike.CurrentGear;  // the gearbox goes on while the bike slides; the restart keeps its gear
    Step();
    ++steps;
    EXPECT_EQ(tracker.pathindex, node);  // the respawn point freezes where it fell
  }
  // Put back on the node it fell at, facing the next, 0.1 m up, held still.
  const Vec3 at = tracker.path[static_cast<std::size_t>(node)]->position();
  const Vec3 p = bike.transform().position();
  EXPECT_NEAR(p.x, at.x, 1e-3f);
  EXPECT_NEAR(p.z, at.z, 1e-3f);
  EXPECT_NEAR(p.y, at.y + 0.1f, 1e-3f);
  EXPECT_GT(bike.transform().forward().z, 0.99f);
  EXPECT_TRUE(bike.rb->isKinematic());
  EXPECT_TRUE(bike.flashTimer);
  EXPECT_EQ(bike.CurrentGear, gear);
  EXPECT_TRUE(course.smoothCam->motoflasher);
  // Blink: hidden and shown on alternate frames; kinematic for 1 s of game time.
  int hidden = 0, shown = 0, kinematic = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    const bool on = bike.mesh.front()->enabled();
    (on ? shown : hidden) += 1;
    kinematic += bike.rb->isKinematic();
  }
  EXPECT_NEAR(hidden, 25, 2);
  EXPECT_NEAR(shown, 35, 2);
  EXPECT_NEAR(kinematic, 50, 1);
  EXPECT_FALSE(bike.flashTimer);
  EXPECT_FALSE(course.smoothCam->motoflasher);
  for (auto& r : bike.mesh) EXPECT_TRUE(r->enabled());
}

TEST_F(CrashTest, ManualRestartIgnoredWhileCrashedOrBeforeTheStart) {
  auto press = [&] {
    course.Press("Fire1");
    Step(2);
  };
  Step(2);
  press();
  EXPECT_FALSE(bike.restartBike);
  course.RunToStart();
  bike.crashed = true;
  Step();
  press();
  EXPECT_FALSE(bike.flashTimer);
  EXPECT_TRUE(bike.crashed);
  while (bike.crashed) Step();
  Step(60);
  press();
  EXPECT_TRUE(bike.flashTimer);  // riding: the restart is carried out in the next step
}

TEST_F(CrashTest, RestartRequestedInTheCountdownWaitsForTheStart) {
  Step(20);
  bike.restartBike = bike.restartSignal = true;
  Step(20);
  EXPECT_TRUE(bike.restartBike);
  course.RunToStart();
  Step();
  EXPECT_FALSE(bike.restartBike);
  EXPECT_TRUE(bike.flashTimer);
}

TEST(CrashOpponent, ThreeCrashesLeaveThePlayersLivesAndViewAlone) {
  BikeCourse course;
  MBike& player = course.AddBike("Player", false, -3.0f);
  MBike& rival = course.AddBike("Rival", true, 3.0f);
  course.AddDriver(rival);
  course.RunToStart();
  course.Frames(150);
  for (int crash = 0; crash < 3; ++crash) {
    rival.crashed = true;
    while (rival.crashed) {
      course.Frames(1);
      EXPECT_FALSE(course.lives->crashstart);
    }
    course.Frames(10);
    EXPECT_FALSE(course.smoothCam->motoflasher);  // the opponent blinks, the player's view does not
    course.Frames(60);
  }
  EXPECT_EQ(rival.crashcount, 3);
  EXPECT_EQ(course.lives->failCount, 0);
  EXPECT_FALSE(course.lives->isFail);
  EXPECT_FALSE(player.isFailed);
  EXPECT_FALSE(rival.isFailed);
  EXPECT_GT(rival.aiScript->pathindex, 3);  // put back where it fell, not at the start
  EXPECT_GT(rival.transform().position().z, 12.0f);
}

// The player's lost race stops the whole field: every computer rider brakes
// once the lives run out, as the player's own bike does.
TEST(CrashOpponent, ThePlayersLostRaceBrakesEveryRival) {
  BikeCourse course;
  course.AddBike("Player", false, -3.0f);
  MBike& rival = course.AddBike("Rival", true, 3.0f);
  course.AddDriver(rival);
  course.RunToStart();
  course.Frames(120);
  const float riding = rival.bikeSpeed;
  ASSERT_GT(riding, 10.0f) << "the rival is under way";
  course.lives->isFail = true;
  course.Frames(1);
  EXPECT_EQ(rival.Vertical, -1.0f);
  EXPECT_EQ(rival.Horizontal, 0.0f);
  course.Frames(120);
  EXPECT_LT(rival.bikeSpeed, 0.5f * riding) << "two seconds of braking";
}

}  // namespace
}  // namespace moto::test
