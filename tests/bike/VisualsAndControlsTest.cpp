// Wheel and suspension models, the spring restoration, and the control
// writer's scaling of the on-screen axes.
#include <gtest/gtest.h>

#include "bike/MobileControls.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

TEST(BikeVisuals, SwingarmForkAndHangingWheels) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false);
  course.Frames(3);
  bike.meshRearWheel->transform().SetLocalPosition(Vec3(0, 0.05f, -0.7f));
  bike.interval = 1000;  // no probe moves the models in these steps
  course.Frames(2);
  EXPECT_NEAR(bike.rearPendulumn->localEulerAngles().x, 15.0f, 1e-3f);
  bike.meshFrontWheel->transform().SetLocalPosition(Vec3(0, -0.04f, 0.7f));
  course.Frames(2);
  EXPECT_NEAR(bike.suspensionFront_down->localPosition().y, -0.04f, 1e-5f);
  // Lifted off the ground: the next probes hang both wheels at full travel.
  bike.interval = 4;
  bike.transform().SetPosition(Vec3(0, 5, 2));
  course.Frames(8);
  EXPECT_TRUE(bike.isFrontWheelInAir);
  EXPECT_TRUE(bike.isRearWheelInAir);
  const WheelCollider& f = *bike.coll_frontWheel;
  const Transform& ft = f.transform();
  const Vec3 hang = ft.TransformPoint(f.center) - ft.up() * f.suspensionDistance - ft.forward() * 0.1f;
  EXPECT_NEAR(glm::length(bike.meshFrontWheel->transform().position() - hang), 0.0f, 1e-4f);
}

TEST(BikeVisuals, RearSpringComesBackFiveHundredAtATime) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false);
  course.Frames(3);
  const float rest = bike.normalRearSuspSpring;
  bike.coll_rearWheel->suspensionSpring.spring = rest + 1300.0f;
  int calls = 0;
  while (bike.coll_rearWheel->suspensionSpring.spring > rest + 500.0f) {
    ASSERT_TRUE(bike.Call("RearSuspensionRestoration"));
    ++calls;
  }
  EXPECT_EQ(calls, 2);  // 1300 -> 800 -> 300
  bike.Call("RearSuspensionRestoration");
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->suspensionSpring.spring, rest - 200.0f);
  bike.Call("RearSuspensionRestoration");
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->suspensionSpring.spring, rest - 200.0f);  // at or below: unchanged
}

TEST(MobileControlsTest, ThrottleScaledBrakeFullAndTheTwoKey) {
  BikeCourse course(false);
  MobileControls& writer = course.engine.CreateObject("Controls").AddComponent<MobileControls>();
  Input& in = course.engine.input();
  struct Case {
    float vertical, horizontal;
    bool twoKey;
    float hubVertical;
  } cases[] = {
      {1.0f, 0.3f, false, 1.0f / 1.112f},  // full throttle arrives as about 0.899
      {-1.0f, -1.0f, false, -1.0f},        // full brake arrives whole
      {-0.5f, 0.0f, false, -0.5f},
      {0.0f, 0.0f, true, 1.0f},            // the "2" key: full throttle, unscaled
  };
  for (const Case& c : cases) {
    in.SetAxis("Vertical", "test", c.vertical);
    in.SetAxis("Horizontal", "test", c.horizontal);
    in.SetKey(KeyCode::Alpha2, c.twoKey);
    course.Frames(1);
    EXPECT_NEAR(course.hub->Vertical, c.hubVertical, 1e-6f);
    EXPECT_FLOAT_EQ(course.hub->Horizontal, c.horizontal);
  }
  EXPECT_TRUE(writer.outsideControls);
}

}  // namespace
}  // namespace moto::test
