// The two-view race camera: the glide to the second mount, one press per
// second, and the field of view opening with the throttle.
#include <gtest/gtest.h>

#include "bike/controlHub.h"
#include "camera/MovingCam.h"
#include "platform/core/Engine.h"

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MovingCamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub = &engine.CreateObject("gameScenario").AddComponent<controlHub>();
    GameObject& bike = engine.CreateObject("bike");
    GameObject& mount0 = engine.CreateObject("Campoint0", &bike.transform());
    mount0.transform().SetLocalPosition({0, 1.2f, 0.3f});
    GameObject& mount1 = engine.CreateObject("mount1", &bike.transform());
    mount1.transform().SetLocalPosition({0, 2.0f, -5.0f});
    GameObject& look = engine.CreateObject("lookAt", &bike.transform());
    look.transform().SetLocalPosition({0, 1.0f, 3.0f});
    GameObject& cam = engine.CreateObject("MovingCamera");
    camera = &cam.AddComponent<Camera>();
    mc = &cam.AddComponent<MovingCam>();
    mc->backCamera = camera;
    mc->camLoc1 = &mount1.transform();
    mc->target = {&look.transform(), &bike.transform()};
    mc->setGo = true;
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // The camera button as the player's bike's fixed step takes it.
  void Press() {
    ++hub->cameraPresses;
    Frames(1);
  }
  Engine engine;
  controlHub* hub = nullptr;
  Camera* camera = nullptr;
  MovingCam* mc = nullptr;
};

TEST_F(MovingCamTest, PressGlidesTwoSecondsToTheSecondMountAndASecondPressWithinASecondIsIgnored) {
  EXPECT_EQ(mc->currentIndex, 0);
  EXPECT_FALSE(mc->moving);
  Press();
  EXPECT_EQ(mc->index, 1);
  EXPECT_TRUE(mc->moving);
  Frames(30);
  Press();  // half a second later: ignored
  EXPECT_EQ(mc->index, 1);
  Frames(100);  // past the two seconds of the glide
  EXPECT_FALSE(mc->moving);
  EXPECT_EQ(mc->currentIndex, 1);
  Press();  // more than a second since the last taken press
  EXPECT_EQ(mc->index, 0);
}

TEST_F(MovingCamTest, FieldOfViewOpensWithTheThrottleAndSinksBackWhenReleased) {
  Press();
  Frames(130);
  ASSERT_EQ(mc->currentIndex, 1);
  ASSERT_FALSE(mc->moving);
  camera->fieldOfView = 60.0f;
  hub->Vertical = 1.0f;
  Frames(60);  // 20 per second of throttle, less 10 drifting back above 60
  EXPECT_NEAR(camera->fieldOfView, 70.0f, 0.5f);
  Frames(240);
  EXPECT_NEAR(camera->fieldOfView, 85.0f - 10.0f * kFrame, 0.2f);  // held at the top
  hub->Vertical = 0.0f;
  Frames(60);
  EXPECT_NEAR(camera->fieldOfView, 75.0f, 0.5f);
  Frames(300);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.2f);
}

TEST_F(MovingCamTest, ViewZeroHoldsItsFieldOfView) {
  camera->fieldOfView = 40.0f;
  Frames(2);
  EXPECT_EQ(camera->fieldOfView, 65.0f);
}

}  // namespace
}  // namespace moto
