// A hard landing under full throttle: the bike comes down from a drop at
// full pace, nose up or nose down, and must ride on as before it, level,
// with the rear tyre back at its working slip and the bike back to its top
// speed (it used to settle nose-low onto its frame with the rear spinning
// until the throttle was let go).
#include <gtest/gtest.h>

#include "common/Rotation.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

struct Landing {
  float topSpeed = 0.0f;  // km/h before the drop
  float speed = 0.0f;     // km/h 3 s after it
  float rearSlip = 0.0f;  // the largest over the last second
  float pitch = 0.0f;     // degrees, nose down positive, at the end
  bool crashed = false;
};

Landing DropAndRide(float drop, float noseUp) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false, 30.0f);
  course.engine.prefs().SetFloat("sens", 0.5f);
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  course.Frames(150);
  Landing r;
  r.topSpeed = bike.bikeSpeed;
  const Vec3 p = bike.transform().position();
  bike.transform().SetPositionAndRotation(p + Vec3(0.0f, drop, 0.0f), Euler(-noseUp, 0.0f, 0.0f));
  bike.rb->SetVelocity(Vec3(0.0f, 0.0f, bike.rb->velocity().z));
  bike.rb->SetAngularVelocity(Vec3(0.0f));
  for (int i = 0; i < 150; ++i) {
    course.Frames(1);
    r.crashed = r.crashed || bike.crashed;
    WheelHit rear;
    if (i >= 100 && bike.coll_rearWheel->GetGroundHit(rear))
      r.rearSlip = std::max(r.rearSlip, rear.forwardSlip);
  }
  r.speed = bike.bikeSpeed;
  const float x = EulerAngles(bike.transform().localRotation()).x;
  r.pitch = x > 180.0f ? x - 360.0f : x;
  return r;
}

TEST(Landing, HardLandingUnderThrottleRidesOnLevel) {
  struct Row {
    float drop;    // m above the ground
    float noseUp;  // degrees at the drop
  } rows[] = {
      {2.0f, -10.0f},  // nose first from a small drop
      {2.0f, 10.0f},   // rear first
      {6.0f, -10.0f},  // a big drop, nose first: bottoms the suspension out
      {6.0f, 10.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.drop << " m, nose " << row.noseUp);
    const Landing r = DropAndRide(row.drop, row.noseUp);
    EXPECT_FALSE(r.crashed);
    EXPECT_LT(r.rearSlip, 1.5f);  // at its working slip (about 0.8), not spinning
    EXPECT_LT(std::fabs(r.pitch), 1.5f);
    EXPECT_GT(r.speed, r.topSpeed - 5.0f);
  }
}

}  // namespace
}  // namespace moto::test
