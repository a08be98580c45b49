// The chase camera's feel of speed: the view widening with speed, the shake
// as large as a landing's impact, and the shake laid on top of the follow
// without ever steering it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/CameraFeel.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

TEST(CameraFeel, ChaseViewWidensWithSpeed) {
  const CameraFeelSettings k;
  struct Case {
    float kmh, fov;
    const char* what;
  };
  // clang-format off
  const Case cases[] = {
      {  0.0f, 65.0f, "at rest: the chase views' own width"},
      { 20.0f, 65.0f, "still none at 20 km/h"},
      { 50.0f, 69.8f, "0.16 degrees per km/h above 20"},
      { 90.0f, 76.2f, "racing speed"},
      {-50.0f, 69.8f, "reversing counts its speed too"},
      {200.0f, 80.0f, "never wider than 80 degrees"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_NEAR(ChaseFieldOfView(k, c.kmh), c.fov, 1e-3f) << c.what;
}

// A body that flies for `air` s and comes down at `impact` m/s on flat ground.
CameraShake Land(float air, float impact) {
  const CameraFeelSettings k;
  CameraShake s;
  const Vec3 up(0, 1, 0);
  for (int i = 0; i < 10; ++i) s.Observe(k, Vec3(0, 0, 15), true, up, 0.02f);
  for (float t = 0.0f; t < air; t += 0.02f) s.Observe(k, Vec3(0, -impact, 15), false, up, 0.02f);
  s.Observe(k, Vec3(0, 0, 15), true, up, 0.02f);
  return s;
}

TEST(CameraFeel, ShakeScalesWithTheLandingsImpact) {
  const CameraFeelSettings k;
  EXPECT_EQ(LandingShake(k, 0.5f), 0.0f) << "a soft touchdown";
  EXPECT_NEAR(LandingShake(k, 6.0f), 2.0f * LandingShake(k, 3.0f), 1e-6f)
      << "twice the impact, twice the shake";
  EXPECT_EQ(LandingShake(k, 100.0f), k.maxShake);

  const CameraShake small = Land(0.5f, 3.0f), big = Land(0.5f, 6.0f), hop = Land(0.06f, 6.0f);
  EXPECT_EQ(small.landings(), 1);
  EXPECT_NEAR(small.lastImpact(), 3.0f, 1e-4f);
  EXPECT_NEAR(big.amplitude(), 2.0f * small.amplitude(), 0.01f * big.amplitude());
  EXPECT_EQ(hop.landings(), 0) << "three steps off the ground is a bump, not a landing";
  // It dies away within about a second of smooth riding.
  CameraShake fading = big;
  for (int i = 0; i < 50; ++i) fading.Observe(k, Vec3(0, 0, 15), true, Vec3(0, 1, 0), 0.02f);
  EXPECT_LT(fading.amplitude(), 0.01f * big.amplitude());
}

TEST(CameraFeel, RoughGroundShakesAndSmoothGroundDoesNot) {
  const CameraFeelSettings k;
  CameraShake smooth, rough;
  for (int i = 0; i < 100; ++i) {
    // A steady climb against whoops: the body's vertical speed flips every few steps.
    smooth.Observe(k, Vec3(0, 1.5f, 15), true, Vec3(0, 1, 0), 0.02f);
    rough.Observe(k, Vec3(0, (i / 3) % 2 ? 1.2f : -1.2f, 15), true, Vec3(0, 1, 0), 0.02f);
  }
  EXPECT_EQ(smooth.amplitude(), 0.0f);
  EXPECT_GT(rough.amplitude(), 0.05f);
}

// The player's bike in the near chase view, full throttle down the flat and
// over a kicker 1.5 m high; `feel` applied to the camera.
struct ChaseRun {
  std::vector<Vec3> base;  // camera positions without this frame's shake
  float widest = 0.0f, mostShake = 0.0f;
  int landings = 0;
};

ChaseRun RideOverTheKicker(const CameraFeelSettings& feel) {
  BikeCourse course(false);
  course.Ramp("Kicker", 205, 0, 211, 1.5f, 80.0f);
  MBike& bike = course.AddBike("Bike", false);
  course.engine.prefs().SetInt("cameraIndex", 1);
  course.smoothCam->feel = feel;
  course.RunToStart();
  ChaseRun run;
  for (int i = 0; i < 50 * 13; ++i) {
    course.hub->Vertical = 1.0f / 1.112f;
    course.Frames(1);
    const SmoothCam& cam = *course.smoothCam;
    run.base.push_back(cam.transform().position() - cam.shakeOffset());
    run.widest = std::max(run.widest, course.camera->fieldOfView);
    run.mostShake = std::max(run.mostShake, glm::length(cam.shakeOffset()));
  }
  run.landings = course.smoothCam->shake.landings();
  EXPECT_GT(bike.transform().position().z, 230.0f) << "the bike cleared the kicker";
  return run;
}

TEST(CameraFeel, ShakeAndWidthRideOnTopOfTheFollowNeverInIt) {
  CameraFeelSettings still;
  still.maxShake = 0.0f;
  const ChaseRun felt = RideOverTheKicker(CameraFeelSettings{}), plain = RideOverTheKicker(still);
  EXPECT_GE(felt.landings, 1) << "the kicker's landing was seen";
  EXPECT_GT(felt.mostShake, 0.03f) << "m of shake at the landing";
  EXPECT_EQ(plain.mostShake, 0.0f);
  EXPECT_GT(felt.widest, 74.0f) << "degrees at full speed";
  // The follow's path is the same to within rounding: the shake never fed back.
  ASSERT_EQ(felt.base.size(), plain.base.size());
  float worst = 0.0f;
  for (std::size_t i = 0; i < felt.base.size(); ++i)
    worst = std::max(worst, glm::length(felt.base[i] - plain.base[i]));
  EXPECT_LT(worst, 1e-3f) << "m between the two follows";
}

}  // namespace
}  // namespace moto::test
