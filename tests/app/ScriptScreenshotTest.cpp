// The automation script's "screenshot" in the windowed game writes the frame
// on screen (the 3D scene under the UI), not the UI alone on black.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/render/Image.h"
#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

TEST(ScriptScreenshot, TheWindowedGameWritesTheFrameOnScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./test.sh, which starts Xvfb";
  TempDir dir;
  const std::string shot = dir.path() + "/shot.png";
  const std::string script = dir.path() + "/shot.script";
  std::ofstream(script) << "wait 20\nscreenshot " << shot << "\nwait 2\nquit\n";
  const GameRun run = RunGameBinary(
      "--scene render_test --data-dir " + dir.path() + " --script " + script + " --seconds 20", true);
  ASSERT_EQ(run.status, 0) << run.output;
  std::string error;
  const Image image = ReadPng(shot, &error);
  ASSERT_FALSE(image.empty()) << error << "\n" << run.output;
  // The test scene's sky and ground fill the picture; black would be the UI alone.
  const Color mean = image.Mean(0, 0, image.width, image.height);
  EXPECT_GT(mean.r + mean.g + mean.b, 0.3f) << "the picture is (nearly) black";
}

}  // namespace
}  // namespace moto::test
