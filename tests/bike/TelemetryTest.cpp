// The bike's feel on the test course, recorded step by step to
// bike_telemetry.csv in the build folder (docs/bike_telemetry.png plots it):
// a launch with the wheelspin, full speed on the flat, a braking slide with
// the bars turned, then the kicker jump, landed straight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

struct Sample {
  float t, z, y, speed, rpm;
  int gear;
  float pitch, roll, rearSlip, rearSideSlip, frontSideSlip;
  bool frontAir, rearAir;
  float vertical, horizontal;
};

float Signed(float a) { return a > 180.0f ? a - 360.0f : a; }

TEST(TelemetryTest, LaunchTopSpeedBrakingSlideAndJump) {
  BikeCourse course(false);
  course.Ramp("Kicker", 265, 0, 271, 1.5f, 80.0f);
  MBike& bike = course.AddBike("Bike", false);
  course.engine.prefs().SetFloat("sens", 0.5f);  // the first-run sensitivity
  course.RunToStart();
  std::FILE* csv = std::fopen(MOTO_BINARY_DIR "/bike_telemetry.csv", "w");
  ASSERT_NE(csv, nullptr);
  std::fprintf(csv,
               "t,z,y,speed_kmh,rpm,gear,pitch,roll,rear_slip,rear_side_slip,front_side_slip,front_air,rear_"
               "air,vertical,horizontal\n");
  float top = 0.0f, launchSlip = 0.0f, slideSlip = 0.0f, airTime = 0.0f, worstRoll = 0.0f;
  for (int i = 0; i < 50 * 22; ++i) {
    const float t = i * BikeCourse::kStep;
    // 0-6 s throttle; 6-8.5 s brake with the bars half turned; then throttle to the kicker.
    course.hub->Vertical = t < 6.0f ? 1.0f / 1.112f : (t < 8.5f ? -1.0f : 1.0f / 1.112f);
    // The bars turned one way then back, so the bike ends heading on.
    course.hub->Horizontal = (t >= 6.0f && t < 7.25f) ? 0.4f : ((t >= 7.25f && t < 8.5f) ? -0.4f : 0.0f);
    course.Frames(1);
    WheelHit rh, fh;
    bike.coll_rearWheel->GetGroundHit(rh);
    bike.coll_frontWheel->GetGroundHit(fh);
    const Vec3 p = bike.transform().position();
    const Vec3 e = EulerAngles(bike.transform().rotation());
    const Sample s{t,
                   p.z,
                   p.y,
                   bike.bikeSpeed,
                   bike.EngineRPM,
                   bike.CurrentGear,
                   -Signed(e.x),
                   Signed(e.z),
                   rh.forwardSlip,
                   rh.sidewaysSlip,
                   fh.sidewaysSlip,
                   bike.isFrontWheelInAir,
                   bike.isRearWheelInAir,
                   bike.Vertical,
                   bike.Horizontal};
    std::fprintf(csv, "%.2f,%.2f,%.3f,%.1f,%.0f,%d,%.2f,%.2f,%.3f,%.3f,%.3f,%d,%d,%.3f,%.2f\n", s.t, s.z, s.y,
                 s.speed, s.rpm, s.gear, s.pitch, s.roll, s.rearSlip, s.rearSideSlip, s.frontSideSlip,
                 s.frontAir, s.rearAir, s.vertical, s.horizontal);
    if (t < 0.6f) launchSlip = std::max(launchSlip, s.rearSlip);
    if (t < 6.0f) top = std::max(top, s.speed);
    if (t > 6.5f && t < 8.5f) slideSlip = std::max(slideSlip, std::abs(s.rearSideSlip));
    if (s.frontAir && s.rearAir && p.z > 265.0f) airTime += BikeCourse::kStep;
    worstRoll = std::max(worstRoll, std::abs(s.roll));
    ASSERT_FALSE(bike.crashed) << "t " << t;
  }
  std::fclose(csv);
  EXPECT_GT(launchSlip, 5.0f);  // the rear tyre spins up at the launch
  EXPECT_GT(top, 90.0f);        // motocross pace on the flat
  EXPECT_LT(top, 150.0f);
  EXPECT_GT(slideSlip, 0.05f);  // the tail steps out under the brake
  EXPECT_GT(airTime, 0.3f);     // the kicker throws it into the air
  EXPECT_LT(worstRoll, 60.0f);  // and it never goes near falling over
  EXPECT_GT(bike.transform().position().z, 280.0f);
}

}  // namespace
}  // namespace moto::test
