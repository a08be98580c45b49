/*
 * Rides one bike at full throttle for 600 frames and prints wheel contact, slip, speed and
 * attitude for reading by eye; it asserts nothing about them.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/BikeCourse.h"

namespace moto::test {
TEST(RideSmoke, Launch) {
  BikeCourse c;
  MBike& b = c.AddBike("Bike", false);
  c.RunToStart();
  // About 0.899, the value a full throttle has after the control writer's scaling.
  c.hub->Vertical = 1.0f / 1.112f;
  for (int i = 0; i < 600; ++i) {
    c.Frames(1);
    // One line per 25 steps of 0.02 s, so every half second.
    if (i % 25 == 0) {
      Vec3 p = b.transform().position();
      Vec3 e = EulerAngles(b.transform().rotation());
      WheelHit fh, rh; bool fg = b.coll_frontWheel->GetGroundHit(fh), rg = b.coll_rearWheel->GetGroundHit(rh);
      std::printf("F %d %.0f slip %.2f R %d %.0f slip %.2f rrpm %.0f | ", fg, fh.force, fh.forwardSlip, rg, rh.force, rh.forwardSlip, b.coll_rearWheel->rpm());
      std::printf("t %.2f z %.1f y %.2f v %.1f rpm %.0f g %d pitch %.1f roll %.1f crashed %d\n", i * 0.02, p.z, p.y,
                  b.bikeSpeed, b.EngineRPM, b.CurrentGear, e.x, e.z, b.crashed);
    }
  }
}
}  // namespace moto::test
