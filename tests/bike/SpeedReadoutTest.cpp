// The speed readout over a jump: it reads the bike's pace over the ground,
// so the fall off a drop does not add to it, and it moves smoothly when the
// rear tyre, spun up in the air, drags the bike back up to pace on landing
// (the body's own speed leaps by 20 km/h and more in one step there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/Rotation.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

struct Readout {
  float before = 0.0f;     // km/h shown before the drop
  float highest = 0.0f;    // km/h, the most shown from the drop to 2 s after landing
  float worstStep = 0.0f;  // km/h, the largest change of the shown speed in one step
  float landed = 0.0f;     // km/h shown 2 s after the landing
  bool flew = false;
};

// Up to pace under full throttle, lifted `drop` metres and let fall with the
// throttle still open (the rear wheel spins up in the air and bites on
// landing).
Readout DropWithThrottle(float drop) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false, 30.0f);
  course.engine.prefs().SetFloat("sens", 0.5f);
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  course.Frames(150);
  Readout r;
  r.before = bike.groundSpeed;
  const Vec3 p = bike.transform().position();
  bike.transform().SetPosition(p + Vec3(0.0f, drop, 0.0f));
  bike.rb->SetVelocity(Vec3(0.0f, 0.0f, bike.rb->velocity().z));
  float last = bike.groundSpeed;
  int sinceLanding = -1;
  for (int i = 0; i < 400 && sinceLanding < 100; ++i) {
    course.Frames(1);
    const bool air = bike.isFrontWheelInAir && bike.isRearWheelInAir;
    r.flew = r.flew || air;
    if (r.flew && !air && sinceLanding < 0) sinceLanding = 0;
    if (sinceLanding >= 0) ++sinceLanding;
    if (air) r.highest = std::max(r.highest, bike.groundSpeed);
    r.worstStep = std::max(r.worstStep, std::fabs(bike.groundSpeed - last));
    last = bike.groundSpeed;
  }
  r.landed = bike.groundSpeed;
  return r;
}

TEST(SpeedReadout, GroundSpeedThroughADropAndItsLanding) {
  const float drops[] = {
      2.0f,  // a tabletop's fall: 0.6 s in the air
      6.0f,  // a big gap: the fall alone is 39 km/h straight down
  };
  for (float drop : drops) {
    SCOPED_TRACE(drop);
    const Readout r = DropWithThrottle(drop);
    ASSERT_TRUE(r.flew);
    EXPECT_GT(r.before, 40.0f);
    EXPECT_LT(r.highest, r.before + 1.0f) << "the fall counted as speed";
    EXPECT_LT(r.worstStep, 5.0f) << "the readout leapt";
    EXPECT_NEAR(r.landed, r.before, 0.2f * r.before) << "not back to its pace after landing";
  }
}

}  // namespace
}  // namespace moto::test
