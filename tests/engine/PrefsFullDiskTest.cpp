// The preference store on a full disk: the end-of-frame write backs off
// instead of trying (and warning) every frame, says so once, and says once
// more when a write works again. The disk is filled by the write-fault hook
// of platform/core/Files.h.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "EngineFixture.h"
#include "platform/core/Files.h"

namespace moto::test {
namespace {

class PrefsFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/moto-prefs-full-XXXXXX";
    dir_ = mkdtemp(templ);
    SetWriteFault([this](const std::string& path) {
      if (path.find("prefs.json") == std::string::npos || !full_) return 0;
      ++attempts_;
      return ENOSPC;
    });
  }
  void TearDown() override {
    SetWriteFault(nullptr);
    std::filesystem::remove_all(dir_);
  }
  static int Count(const LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& l : log.lines) n += l.find(part) != std::string::npos;
    return n;
  }

  std::string dir_;
  bool full_ = true;
  int attempts_ = 0;
};

TEST_F(PrefsFullDisk, AMinuteOfFramesTriesAFewTimesWarnsOnceAndRecoversWithOneLine) {
  LogCapture log;
  Engine engine(EngineConfig{dir_, 1, true});
  engine.prefs().SetInt("race", 1);
  for (int f = 0; f < 3600; ++f) {  // a minute at 60 fps, a key changed every second
    if (f % 60 == 0) engine.prefs().SetInt("race", f / 60);
    engine.Frame(kFrame);
  }
  EXPECT_EQ(Count(log, "cannot write the preferences file"), 1);
  // Back-off from 1 s doubling to 30 s: about 1+2+4+8+16+30 s, never per frame.
  EXPECT_GE(attempts_, 4);
  EXPECT_LE(attempts_, 8);
  EXPECT_NE(log.lines.front().find("No space left on device"), std::string::npos) << log.lines.front();
  EXPECT_TRUE(engine.prefs().dirty());
  EXPECT_EQ(engine.prefs().GetInt("race"), 59);  // kept in memory all along

  full_ = false;
  for (int f = 0; f < 60 * 31; ++f) engine.Frame(kFrame);  // the longest pause, then a write that works
  EXPECT_FALSE(engine.prefs().dirty());
  EXPECT_EQ(Count(log, "preferences file written again"), 1);
  EXPECT_EQ(Prefs(dir_ + "/prefs.json").GetInt("race"), 59);

  // A later failure is a new episode: warned about once again.
  full_ = true;
  engine.prefs().SetInt("race", 60);
  for (int f = 0; f < 600; ++f) engine.Frame(kFrame);
  EXPECT_EQ(Count(log, "cannot write the preferences file"), 2);
}

TEST_F(PrefsFullDisk, AnExplicitSaveTriesAtOnceAndTheQuitWriteToo) {
  LogCapture log;
  {
    Engine engine(EngineConfig{dir_, 1, true});
    engine.prefs().SetInt("race", 4);
    engine.Frame(kFrame);  // fails, the next end-of-frame write waits
    const int before = attempts_;
    EXPECT_FALSE(engine.prefs().Save());  // a save the game asks for is tried now
    EXPECT_EQ(attempts_, before + 1);
    full_ = false;
  }  // quitting writes whatever is pending
  EXPECT_EQ(Prefs(dir_ + "/prefs.json").GetInt("race"), 4);
  EXPECT_EQ(Count(log, "cannot write the preferences file"), 1);
}

}  // namespace
}  // namespace moto::test
