// The storm track in the real window: with seed 20 the first flash falls on
// frame 128 (the frame of docs/storm_flash.png), and the picture shows it:
// a blue-white sky over the night track and a bolt brighter than any rain.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Image.h"

namespace moto::test {
namespace {

int RunGame(const std::string& args) {
  const std::string command = std::string(MOTO_GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(StormScreenshot, TheFlashLightsTheNightSky) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./test.sh, which starts Xvfb";
  const auto dir = std::filesystem::temp_directory_path() / ("moto-storm-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "flash.png").string();
  ASSERT_EQ(RunGame("--data-dir " + dir.string() + " --screenshot " + png +
                    " --scene storm_test --frames 128 --seed 20"),
            0);
  std::string error;
  const Image image = ReadPng(png, &error);
  ASSERT_FALSE(image.empty()) << error;
  const Color sky = image.Mean(0, 0, image.width, 80);
  // The night sky is about 0.04 blue; the flash throws it to several times that.
  EXPECT_GT(sky.b, 0.3f);
  EXPECT_GT(sky.b, sky.r + 0.05f);  // cold light
  // The bolt: some near-white pixels in the sky, where rain alone never gets.
  float brightest = 0.0f;
  for (int y = 0; y < image.height / 3; ++y)
    for (int x = 0; x < image.width; ++x) brightest = std::max(brightest, Luma(image.Mean(x, y, 1, 1)));
  EXPECT_GT(brightest, 0.75f);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace moto::test
