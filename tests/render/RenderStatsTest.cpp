// The frame statistics behind --stats: the shaded-fragment estimate of a box
// on screen, and the once-a-second averages.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderStats.h"

namespace moto {
namespace {

TEST(ProjectedAreaTest, CoversWhatTheBoxSpansOnScreen) {
  // A 90 degree, square view from the origin along +z: at 10 m the view is
  // 20 m across, so a 10 m box there spans half of each side.
  const Mat4 clip = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.3f, 1000.0f);
  struct Case {
    const char* what;
    Bounds box;
    double pixels;  // of a 100 x 100 viewport
  } cases[] = {
      {"flat square facing the eye, half of each side", {{-5, -5, 10}, {5, 5, 10}}, 2500.0},
      {"larger than the view: clamped to the viewport", {{-50, -50, 10}, {50, 50, 10}}, 10000.0},
      {"off to the side", {{30, -5, 10}, {40, 5, 10}}, 0.0},
      {"wholly behind the eye", {{-5, -5, -20}, {5, 5, -10}}, 0.0},
      {"around the eye: fills the screen", {{-1, -1, -1}, {1, 1, 1}}, 10000.0},
      {"empty box", Bounds::Empty(), 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ProjectedArea(c.box, clip, 100, 100), c.pixels, 1.0) << c.what;
}

TEST(RenderStatsMeterTest, AveragesTheFramesOfEachSecond) {
  RenderStatsMeter meter;
  RenderStats s;
  s.drawCalls = 100;
  s.shadowDraws = 20;
  s.triangles = 50000;
  s.backendCpuMs = 3.0;
  s.scenePixels = 1000000;
  s.shadedFragments = 2.5e6;
  for (int i = 0; i < 29; ++i) meter.AddFrame(s, 1.0 / 30, 0.004, 0.020);
  EXPECT_EQ(meter.TakeLine(), "") << "under a second of frames";
  s.drawCalls = 130;  // the last frame differs: the line gives the mean
  meter.AddFrame(s, 1.0 / 30 + 1e-6, 0.004, 0.020);
  const std::string line = meter.TakeLine();
  EXPECT_NE(line.find("30.0 fps"), std::string::npos) << line;
  EXPECT_NE(line.find("main thread 4.00 ms CPU (game 1.00, renderer and driver 3.00)"), std::string::npos)
      << line;
  EXPECT_NE(line.find("all threads 20.0 ms CPU"), std::string::npos) << line;
  EXPECT_NE(line.find("101 draws (20 shadow), 50k triangles"), std::string::npos) << line;
  EXPECT_NE(line.find("2.50M fragments (2.5x"), std::string::npos) << line;
  EXPECT_EQ(meter.frames(), 0) << "each line starts a new second";
}

}  // namespace
}  // namespace moto
