// The screen and menu effects: the fade's timing, the letterbox viewport,
// the pulsing button's press rule, the swing's turn, the rain's heading,
// the self-removing object and the scene button.
#include <gtest/gtest.h>

#include "effects/LeftRight.h"
#include "effects/animbutton.h"
#include "effects/blast.h"
#include "effects/buttonClick.h"
#include "effects/fadeout.h"
#include "effects/letterbox.h"
#include "effects/rainRotate.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace moto::test {
namespace {

TEST(Fade, ReachesFullOpacityAtHalfAlphaPerSecond) {
  struct Row {
    float start, seconds;
  } rows[] = {
      {0.0f, 2.0f},  // transparent: two seconds
      {0.6f, 0.8f},  // part way: the rest at 0.5 per second
  };
  constexpr float kDt = 0.01f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.start);
    Engine engine;
    GameObject& go = engine.CreateObject("FadePanel");
    auto& image = go.AddComponent<Image>();
    image.color = {0.1f, 0.1f, 0.1f, r.start};
    auto& fade = go.AddComponent<fadeout>();
    const int frames = static_cast<int>(std::lround(r.seconds / kDt));
    for (int i = 0; i < frames - 2; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(fade.alpha, r.start);
    EXPECT_LT(image.color.a, 1.0f);
    EXPECT_GT(image.color.a, 0.98f);
    for (int i = 0; i < 3; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    for (int i = 0; i < 50; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_FLOAT_EQ(image.color.r, 0.1f);  // only alpha moves
  }
}

TEST(Letterbox, KeepsA16By10PictureCentred) {
  struct Row {
    int w, h;
    Rect want;
  } rows[] = {
      {1920, 1080, {0.05f, 0.0f, 0.9f, 1.0f}},               // 16:9: bars at the sides
      {1024, 768, {0.0f, 1.0f / 12.0f, 1.0f, 5.0f / 6.0f}},  // 4:3: bars above and below
      {1280, 800, {0.0f, 0.0f, 1.0f, 1.0f}},                 // 16:10 itself: no bars
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.w);
    Engine engine;
    engine.screen().width = r.w;
    engine.screen().height = r.h;
    GameObject& cam = engine.CreateObject("Main Camera");
    auto& camera = cam.AddComponent<Camera>();
    cam.AddComponent<letterbox>();  // set when it comes alive
    EXPECT_NEAR(camera.rect.x, r.want.x, 1e-5f);
    EXPECT_NEAR(camera.rect.y, r.want.y, 1e-5f);
    EXPECT_NEAR(camera.rect.width, r.want.width, 1e-5f);
    EXPECT_NEAR(camera.rect.height, r.want.height, 1e-5f);
  }
}

class PulsingButton : public ::testing::Test {
 protected:
  PulsingButton() {
    GameObject& go = engine.CreateObject("RaceButton");
    rect = &go.AddComponent<RectTransform>();
    button = &go.AddComponent<animbutton>();
  }
  // Frames of 0.1 s: the pulse takes 2 s up and 2 s down at 0.2 per second.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(0.1f);
      peak = std::max(peak, rect->localScale().x);
    }
  }
  Engine engine;
  RectTransform* rect = nullptr;
  animbutton* button = nullptr;
  float peak = 0.0f;
};

TEST_F(PulsingButton, PulsesOnceOnItsOwnAndIgnoresPressesMidPulse) {
  Run(10);  // growing
  EXPECT_TRUE(button->inc);
  EXPECT_NEAR(button->x, 1.2f, 1e-4f);
  button->Call("racebutton");
  Run(15);  // past the peak, shrinking
  EXPECT_TRUE(button->dec);
  button->racebutton();
  EXPECT_FALSE(button->inc);  // the press mid-pulse did nothing
  Run(20);
  EXPECT_NEAR(peak, 1.4f, 1e-4f);
  EXPECT_FALSE(button->inc);
  EXPECT_FALSE(button->dec);
  EXPECT_FLOAT_EQ(button->x, 1.0f);
  Run(10);  // at rest it stays at rest
  EXPECT_FLOAT_EQ(rect->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(rect->localScale().z, 1.0f);
  button->racebutton();  // after the pulse: a new one
  EXPECT_TRUE(button->inc);
  Run(5);
  EXPECT_GT(button->x, 1.05f);
}

TEST(Swing, TurnsBackNineTenthsOfTheWayAcross) {
  Engine engine;
  GameObject& go = engine.CreateObject("Arrow");
  auto& rect = go.AddComponent<RectTransform>();
  rect.anchoredPosition = {30.0f, -12.0f};
  auto& swing = go.AddComponent<LeftRight>();
  swing.Me = &rect;
  swing.x = 100.0f;
  swing.damp = 0.1f;
  // Nine tenths of the way from -100 to 100 is 80.
  std::vector<float> turnsAt;
  float previous = swing.targetx;
  float lastDelta = 0.0f;
  for (int i = 0; i < 200; ++i) {
    lastDelta = swing.deltax;
    engine.Frame(1.0f / 60.0f);
    if (i == 0) previous = swing.targetx;
    if (swing.targetx != previous) {
      turnsAt.push_back(lastDelta);
      previous = swing.targetx;
    }
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 30.0f + swing.deltax);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -12.0f);
  }
  ASSERT_GE(turnsAt.size(), 3u);
  for (std::size_t i = 0; i < turnsAt.size(); ++i) {
    SCOPED_TRACE(i);
    const float side = i % 2 == 0 ? 1.0f : -1.0f;  // first towards +x
    EXPECT_GE(turnsAt[i] * side, 80.0f);
    EXPECT_LT(turnsAt[i] * side, 100.0f);
  }
  EXPECT_EQ(LeftRight::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);  // no width: never turns
}

TEST(Rain, TurnsAgainstTheCameraHeading) {
  Engine engine;
  GameObject& cam = engine.CreateObject("Main Camera");
  GameObject& rain = engine.CreateObject("Rain");
  rain.transform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
  rain.AddComponent<rainRotate>().Cam = &cam;
  for (float yaw : {0.0f, 50.0f, 300.0f}) {
    SCOPED_TRACE(yaw);
    cam.transform().SetEulerAngles({15.0f, yaw, 0.0f});
    engine.Frame(0.02f);
    const Vec3 e = rain.transform().eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.y - (20.0f - yaw) + 720.0f, 360.0f), 0.0f, 1e-2f);
  }
}

TEST(Blast, RemovesItsObjectAtTheStart) {
  Engine engine;
  GameObject& go = engine.CreateObject("Marker");
  go.AddComponent<blast>();
  engine.Frame(0.02f);
  EXPECT_EQ(engine.Find("Marker"), nullptr);
}

TEST(SceneButton, LoadsTheNamedSceneAndRefusesAnUnknownOne) {
  Engine engine;
  engine.scenes().Register("menu1", [](Engine& e) { e.CreateObject("MenuMarker"); });
  engine.scenes().Register("here", [](Engine& e) { e.CreateObject("Button").AddComponent<buttonClick>(); });
  ASSERT_TRUE(engine.scenes().LoadScene("here"));
  auto* button = engine.FindObjectOfType<buttonClick>();
  ASSERT_NE(button, nullptr);
  button->onButtonClick("no_such_scene");  // stays where it is, with a log line
  engine.Frame(0.02f);
  EXPECT_NE(engine.Find("Button"), nullptr);
  button->onButtonClick("menu1");
  engine.Frame(0.02f);
  EXPECT_NE(engine.Find("MenuMarker"), nullptr);
  EXPECT_EQ(engine.Find("Button"), nullptr);
}

}  // namespace
}  // namespace moto::test
