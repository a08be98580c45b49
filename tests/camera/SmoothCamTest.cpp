// The chase camera behind the player's bike on the test course: the view
// cycle with the camera button, one change per second, the crash and blink
// views, the ground probe heights and the roll with the bike's lean.
#include <gtest/gtest.h>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

class SmoothCamTest : public ::testing::Test {
 protected:
  BikeCourse course;
  MBike& bike = course.AddBike("Bike", false);
  SmoothCam& cam() { return *course.smoothCam; }
};

TEST_F(SmoothCamTest, ViewCycleOneChangePerSecond) {
  course.Frames(3);
  EXPECT_EQ(cam().index, 0);
  EXPECT_EQ(course.camText->text, "1");
  const char* expected[] = {"2", "3", "1"};
  for (const char* text : expected) {
    course.Press("Jump");
    course.Frames(2);
    EXPECT_EQ(course.camText->text, text);
    course.Frames(60);  // a second of real frames: the button is accepted again
  }
  EXPECT_EQ(cam().index, 0);
  course.Press("Jump");
  course.Frames(10);
  course.Press("Jump");  // within the second: ignored
  course.Frames(2);
  EXPECT_EQ(cam().index, 1);
  EXPECT_EQ(course.engine.prefs().GetInt("cameraIndex"), 1);
}

TEST_F(SmoothCamTest, CrashAndBlinkViewsIgnoreTheButton) {
  course.RunToStart();
  course.Frames(5);
  cam().motocrash = true;  // the rider writes it from the bike's crash
  course.Press("Jump");
  course.Frames(2);
  EXPECT_EQ(cam().index, 3);
  EXPECT_EQ(cam().currentIndex, 0);
  cam().motocrash = false;
  bike.restartBike = bike.restartSignal = true;
  course.Frames(2);
  EXPECT_TRUE(cam().motoflasher);
  course.Press("Jump");
  course.Frames(2);
  EXPECT_EQ(cam().index, 2);
  EXPECT_EQ(cam().currentIndex, 0);
  course.Frames(60);
  EXPECT_FALSE(cam().motoflasher);
  EXPECT_EQ(cam().index, 0);  // the chosen view returns
}

TEST_F(SmoothCamTest, StartsFromTheStoredView) {
  course.engine.prefs().SetInt("cameraIndex", 1);
  course.RunToStart();
  course.Frames(120);
  EXPECT_EQ(cam().index, 1);
  EXPECT_EQ(course.camText->text, "2");
  // Behind the bike and above it.
  const Vec3 c = cam().transform().position(), b = bike.transform().position();
  EXPECT_LT(c.z, b.z);
  EXPECT_GT(c.y, b.y);
  EXPECT_NEAR(course.camera->fieldOfView, 65.0f, 1e-4f);
}

TEST_F(SmoothCamTest, GroundProbeHeights) {
  course.RunToStart();
  course.Frames(10);
  const float point = cam().camLoc1->position().y;
  EXPECT_NEAR(cam().height1, point + 1.0f, 0.05f);  // ground below the camera point
  cam().transform().SetPosition(Vec3(0, 30, 0));  // nothing within 10 below
  cam().layerMask = 0;
  course.Frames(8);
  EXPECT_NEAR(cam().height1, cam().camLoc1->position().y + 0.5f, 0.05f);
  EXPECT_EQ(cam().height1, cam().height2);
}

TEST(SmoothCamRoll, ThreePerCentOfTheLean) {
  BikeCourse course(false);
  course.engine.prefs().SetInt("cameraIndex", 1);
  MBike& bike = course.AddBike("Bike", false);
  course.Frames(3);
  for (float lean : {20.0f, 340.0f}) {
    bike.transform().SetRotation(Euler(0, 0, lean));
    course.Frames(1);
    EXPECT_NEAR(course.smoothCam->currentTargetAngle, lean < 180 ? 0.6f : -0.6f, 1e-3f);
  }
}

}  // namespace
}  // namespace moto::test
