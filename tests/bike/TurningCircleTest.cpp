// The turning circle at full lock: at walking, town and open pace the bike
// must go round, not plough straight on with the bars turned. The radius is
// measured from the heading's rate once the turn has settled, against what
// the wheelbase and the steering angle allow (R = L / tan(steer)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

struct Circle {
  float speed = 0.0f;      // km/h held in the turn
  float steer = 0.0f;      // degrees of the front wheel
  float radius = 0.0f;     // m, measured
  float geometric = 0.0f;  // m, L / tan(steer)
  bool crashed = false;
};

float Heading(const MBike& bike) {
  const Vec3 f = bike.transform().forward();
  return std::atan2(f.x, f.z);
}

// Up to speed straight on, then full left lock with the throttle holding the
// speed; the radius over the last two seconds of a six-second turn.
Circle RideCircle(float kmh) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false, 30.0f);
  course.engine.prefs().SetFloat("sens", 0.5f);
  course.RunToStart();
  auto hold = [&](float target) {
    const float e = target - bike.bikeSpeed;
    course.hub->Vertical = std::clamp(e / 4.0f, 0.0f, 1.0f) / 1.112f;
  };
  for (int i = 0; i < 250 && bike.bikeSpeed < kmh; ++i) {
    hold(kmh + 2.0f);
    course.Frames(1);
  }
  course.hub->Horizontal = -1.0f;
  Circle c;
  float turned = 0.0f, last = Heading(bike), speed = 0.0f;
  int measured = 0;
  for (int i = 0; i < 300; ++i) {
    hold(kmh);
    course.Frames(1);
    c.crashed = c.crashed || bike.crashed;
    const float h = Heading(bike);
    float d = h - last;
    if (d > kPi) d -= 2.0f * kPi;
    if (d < -kPi) d += 2.0f * kPi;
    last = h;
    if (i >= 200) {
      turned += d;
      speed += glm::length(bike.rb->velocity());
      c.steer += std::fabs(bike.coll_frontWheel->steerAngle);
      ++measured;
    }
  }
  speed /= float(measured);
  c.steer /= float(measured);
  c.speed = speed * 3.6f;
  const float rate = std::fabs(turned) / (float(measured) * BikeCourse::kStep);  // rad/s
  c.radius = rate > 1e-4f ? speed / rate : 1e9f;
  c.geometric = 1.45f / std::tan(c.steer * kDeg2Rad);
  return c;
}

TEST(TurningCircle, FullLockTurnsAtLowAndMediumSpeed) {
  struct Row {
    float kmh;
    float maxRatio;  // measured radius over the geometric one
  } rows[] = {
      // The handling rules' yaw drag (0.5 |v| + 12 per second) has to be
      // beaten by the front tyre at every pace, and the curve is soft (its
      // peak at 0.8 slip), so the tyres run at slip angles of 6 to 14 degrees
      // and the circle is wider than the wheelbase's own; a tyre that gave
      // half its force (the old solve: 4.5 / 7.4 / 17.1 m) fails every row.
      {10.0f, 1.6f},  // walking pace: 3.4 m against 2.3
      {20.0f, 2.1f},  // 5.5 m against 2.9
      {40.0f, 3.2f},  // 13.4 m against 4.6
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kmh);
    const Circle c = RideCircle(r.kmh);
    std::printf(
        "turning circle at %.0f km/h: held %.1f km/h, steer %.1f deg, radius %.1f m (wheelbase allows %.1f "
        "m)\n",
        r.kmh, c.speed, c.steer, c.radius, c.geometric);
    EXPECT_FALSE(c.crashed);
    EXPECT_NEAR(c.speed, r.kmh, 0.25f * r.kmh);  // the turn did not stall the bike
    EXPECT_LT(c.radius, r.maxRatio * c.geometric);
  }
}

}  // namespace
}  // namespace moto::test
