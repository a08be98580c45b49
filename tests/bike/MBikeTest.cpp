// The bike's step on the test course: release at the start, launch
// wheelspin, torque by pitch, gearbox, brake slide, steering return, drag,
// speed rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

class MBikeTest : public ::testing::Test {
 protected:
  BikeCourse course;
  MBike& bike = course.AddBike("Bike", false);
  void Step(int n = 1) { course.Frames(n); }
  // Steps while the launch wheelspin holds the rear tyre loose.
  int SpinSteps() {
    int n = 0;
    for (int i = 0; i < 200; ++i) {
      Step();
      if (bike.coll_rearWheel->forwardFriction.stiffness != 0.001f) break;
      ++n;
    }
    return n;
  }
};

TEST_F(MBikeTest, HeldUntilTheStartThenReleased) {
  course.hub->Vertical = 1.0f / 1.112f;
  Step();
  EXPECT_TRUE(bike.rb->isKinematic());
  EXPECT_FLOAT_EQ(course.engine.time().timeScale, 1.2f);
  const Vec3 start = bike.transform().position();
  while (!course.countdown->Basladi) {
    EXPECT_NEAR(glm::length(bike.transform().position() - start), 0.0f, 1e-4f);
    Step();
  }
  EXPECT_FALSE(bike.rb->isKinematic());  // let go on the step the count ended
}

TEST_F(MBikeTest, LaunchWheelspinTwoThirdsThenOneThirdAfterRearming) {
  course.hub->Vertical = 1.0f / 1.112f;  // held through the countdown
  course.RunToStart();
  // 2 falling by 3 per second: 2/3 s, 34 steps of 0.02 s, the first of them
  // the step the count ended on.
  EXPECT_EQ(1 + SpinSteps(), 34);  // 2 - 34 x 0.06 <= 0: the 34th step is the last
  EXPECT_FALSE(bike.pebbles);
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->forwardFriction.stiffness, 4.0f);
  Step(50);
  course.hub->Vertical = 0.0f;
  Step(101);  // 2 s off the throttle re-arm it (1 falling at 0.5 per second)
  EXPECT_FLOAT_EQ(bike.patiYap, 1.0f);
  course.hub->Vertical = 1.0f / 1.112f;
  EXPECT_EQ(SpinSteps(), 17);
}

TEST_F(MBikeTest, CountdownWithoutThrottleLeavesAThirdOfASecond) {
  course.RunToStart();
  EXPECT_FLOAT_EQ(bike.patiYap, 1.0f);
  course.hub->Vertical = 1.0f / 1.112f;
  EXPECT_EQ(SpinSteps(), 17);
}

TEST_F(MBikeTest, TorqueByPitch) {
  // Before the start the body follows its transform, so the pitch holds.
  struct Case {
    float pitch;  // Euler x as read back
    float torque;
  } cases[] = {
      {0.0f, 2570.0f},    // level: (80 + 17/3) x 30
      {10.0f, 2570.0f},   // nose down
      {350.0f, 2827.0f},  // nose up 10: x 33
      {335.0f, 3855.0f},  // nose up 25: x 45
      {325.0f, 3598.0f},  // nose up 35: x 42
      {315.0f, 5140.0f},  // nose up 45: x 60
      {300.0f, 4400.0f},  // nose up 60: 80 x 55
  };
  Step(2);  // the first frame of the scene is shorter than a physics step
  for (const Case& c : cases) {
    bike.transform().SetRotation(Euler(c.pitch, 0, 0));
    Step();
    EXPECT_NEAR(bike.EngineTorque, c.torque, 1.0f) << "pitch " << c.pitch;
  }
}

TEST_F(MBikeTest, GearboxCases) {
  Step();
  bike.GearRatio = {14, 9.5f, 7, 5.5f, 4.4f, 3.5f};
  // Rear wheel in the air: idle whatever the gear.
  bike.isRearWheelInAir = true;
  bike.CurrentGear = 4;
  bike.EngineRPM = 7000;
  bike.ShiftGears();
  EXPECT_FLOAT_EQ(bike.EngineRPM, 1500.0f);
  EXPECT_EQ(bike.CurrentGear, 4);
  // A still wheel: the upshift search takes the first gear under 7500.
  bike.isRearWheelInAir = false;
  bike.EngineRPM = 7500;
  bike.ShiftGears();
  EXPECT_EQ(bike.CurrentGear, 0);
  // Downshift search with no gear above 1500: the gear stays.
  bike.CurrentGear = 3;
  bike.EngineRPM = 2500;
  bike.ShiftGears();
  EXPECT_EQ(bike.CurrentGear, 3);
}

TEST_F(MBikeTest, EngineSpeedPastTheRedline) {
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  Step(150);  // at full pace, still short of the climb at z 95: first gear would be far past 7800, top gear
              // under 7500
  bike.interval = 1000000;  // no probe overwrites the in-air flags below
  struct Case {
    bool frontAir, rearAir;
    float rpm;    // read after the step
    bool shifts;  // out of first gear
  } cases[] = {
      {false, false, 7500.0f, true},  // limiter value, then the upshift search
      {true, false, 6500.0f, false},  // one wheel up: 1000 below, no search
      {false, true, 1500.0f, false},  // rear wheel up: the gearbox idles it
  };
  for (const Case& c : cases) {
    bike.CurrentGear = 0;
    bike.isFrontWheelInAir = c.frontAir;
    bike.isRearWheelInAir = c.rearAir;
    Step();
    EXPECT_FLOAT_EQ(bike.EngineRPM, c.rpm) << c.frontAir << c.rearAir;
    EXPECT_EQ(bike.CurrentGear != 0, c.shifts) << c.frontAir << c.rearAir;
  }
}

TEST_F(MBikeTest, ReverseSwitchDrivesNothing) {
  bike.isReverseOn = true;
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  Step(50);
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->motorTorque, 0.0f);
  EXPECT_LT(bike.bikeSpeed, 1.0f);
}

TEST_F(MBikeTest, FullThrottleClimbsTheGearsAndStaysUnderTheRedline) {
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  float top = 0.0f;
  for (int i = 0; i < 250; ++i) {
    Step();
    EXPECT_LE(bike.EngineRPM, 7800.0f);
    top = std::max(top, bike.bikeSpeed);
  }
  EXPECT_EQ(bike.CurrentGear, static_cast<int>(bike.GearRatio.size()) - 1);
  EXPECT_GT(top, 90.0f);
  EXPECT_LT(top, 150.0f);
  EXPECT_FALSE(bike.crashed);
}

TEST_F(MBikeTest, BrakeTakesTheRearGripStepByStep) {
  course.RunToStart();
  course.hub->Vertical = -1.0f;
  Step();
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->brakeTorque, 50.0f);
  EXPECT_FLOAT_EQ(bike.coll_frontWheel->sidewaysFriction.stiffness, 2.0f);
  EXPECT_NEAR(bike.stiffPowerGain, 0.025f, 1e-6f);
  EXPECT_NEAR(bike.coll_rearWheel->sidewaysFriction.stiffness, 0.975f, 1e-6f);
  Step(40);
  EXPECT_NEAR(bike.stiffPowerGain, 0.9f, 1e-5f);
  EXPECT_NEAR(bike.coll_rearWheel->sidewaysFriction.stiffness, 0.1f, 1e-5f);
  EXPECT_NEAR(bike.coll_frontWheel->sidewaysFriction.stiffness, 1.1f, 1e-5f);
  course.hub->Vertical = 0.0f;
  Step();
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->sidewaysFriction.stiffness, 4.0f);
  EXPECT_FLOAT_EQ(bike.coll_frontWheel->sidewaysFriction.stiffness, 3.5f);
  EXPECT_NEAR(bike.stiffPowerGain, 0.85f, 1e-5f);
  EXPECT_FLOAT_EQ(bike.coll_rearWheel->brakeTorque, 0.0f);
}

TEST_F(MBikeTest, SteeringReturnsAtTwoHundredDegreesPerSecond) {
  course.RunToStart();
  bike.coll_frontWheel->steerAngle = 20.0f;
  Step();
  EXPECT_NEAR(bike.coll_frontWheel->steerAngle, 16.0f, 1e-4f);
  Step(4);
  EXPECT_FLOAT_EQ(bike.coll_frontWheel->steerAngle, 0.0f);
  bike.coll_frontWheel->steerAngle = -3.0f;
  Step();
  EXPECT_FLOAT_EQ(bike.coll_frontWheel->steerAngle, 0.0f);  // never past straight
  // Full input: the curve's limit times (1.2 + 17/60) x 0.8.
  course.hub->Horizontal = 1.0f;
  course.engine.prefs().SetInt("kontrol", 0);
  bike.sensitivity = 0.5f;
  Step();
  EXPECT_NEAR(bike.coll_frontWheel->steerAngle,
              bike.wheelbarRestrictCurve.Evaluate(bike.bikeSpeed) * (1.2f + 17.0f / 60.0f) * 0.8f, 0.2f);
}

TEST_F(MBikeTest, DragFollowsSpeedAndSteering) {
  course.RunToStart();
  Step();
  bike.rb->SetVelocity(Vec3(0, 0, 12));
  Step();
  const float v = glm::length(bike.rb->velocity());
  EXPECT_NEAR(bike.rb->drag, 2.5f * v / 120.0f, 0.01f);
  EXPECT_FLOAT_EQ(bike.rb->angularDrag, 50.0f);  // the speed of the step before was 0
  Step();
  EXPECT_FLOAT_EQ(bike.rb->angularDrag, 8.0f);
  course.hub->Horizontal = 0.5f;
  bike.sensitivity = 0.5f;
  Step();
  const float w = glm::length(bike.rb->velocity());
  EXPECT_NEAR(bike.rb->angularDrag, 0.5f * w + 12.0f, 0.2f);  // upright
}

TEST(MBikeSpeed, TenthsRoundHalfToEven) {
  struct Case {
    double tenths;
    float kmh;
  } cases[] = {{122.5, 12.2f}, {123.5, 12.4f}, {122.49, 12.2f}, {122.51, 12.3f}, {0.5, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MBike::SpeedFromTenths(c.tenths), c.kmh) << c.tenths;
}

TEST(MBikeControls, TiltClampsAndSensitivityZeroHolds) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false);
  course.engine.prefs().SetFloat("sens", 0.5f);
  course.engine.prefs().SetInt("kontrol", 1);
  course.engine.input().SetAcceleration(Vec3(0.5f, 0, -1));
  course.Frames(2);
  EXPECT_FLOAT_EQ(bike.tilt, 0.9f);
  EXPECT_FLOAT_EQ(bike.Horizontal, 0.9f);
  bike.sensitivity = 0.0f;
  const float held = bike.accel;
  course.engine.input().SetAcceleration(Vec3(-0.5f, 0, -1));
  course.Frames(3);
  EXPECT_FLOAT_EQ(bike.accel, held);  // no sensitivity: the tilt state never moves
  for (int mode : {0, 2, 3}) {
    course.engine.prefs().SetInt("kontrol", mode);
    bike.sensitivity = 0.5f;
    course.hub->Horizontal = -0.4f;
    course.Frames(1);
    EXPECT_FLOAT_EQ(bike.Horizontal, -0.4f) << mode;
    bike.sensitivity = 0.0f;
    course.hub->Horizontal = 0.7f;
    course.Frames(1);
    EXPECT_FLOAT_EQ(bike.Horizontal, -0.4f) << mode;
  }
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// A bend held at speed: the bike turns, leans a little and stays up; the
// brake in the bend lets the tail slide out.
TEST(MBikeHandling, SteersAtSpeedWithoutFallingOver) {
  // At full pace the steering limit is a few degrees and the turning drag
  // strong (0.5 |v| + 12 per second): the bike sweeps, it does not pivot.
  struct Case {
    float input;
    float minTurn;  // degrees of heading after 2 s
  } cases[] = {{0.3f, 1.0f}, {1.0f, 12.0f}, {-1.0f, 12.0f}};
  float turned[3] = {};
  int row = 0;
  for (const Case& c : cases) {
    const float input = c.input;
    BikeCourse course(false);
    MBike& bike = course.AddBike("Bike", false);
    course.engine.prefs().SetFloat("sens", 0.5f);
    course.RunToStart();
    course.hub->Vertical = 1.0f / 1.112f;
    course.Frames(60);
    course.hub->Horizontal = input;
    float worstRoll = 0.0f;
    for (int i = 0; i < 100; ++i) {
      course.Frames(1);
      const float roll = EulerAngles(bike.transform().rotation()).z;
      worstRoll = std::max(worstRoll, std::abs(roll > 180 ? roll - 360 : roll));
      ASSERT_FALSE(bike.crashed) << input << " step " << i;
    }
    const Vec3 f = bike.transform().forward();
    const float heading = std::atan2(f.x, f.z) * 57.3f;
    EXPECT_GT(heading * input, c.minTurn) << input;  // turned the way it was steered
    EXPECT_LT(worstRoll, 45.0f) << input;
    turned[row++] = heading;
  }
  EXPECT_NEAR(turned[1], -turned[2], 0.5f);  // left and right alike
}

}  // namespace
}  // namespace moto::test
