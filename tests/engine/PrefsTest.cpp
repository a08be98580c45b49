// The preference store: absent keys, persistence across a restart of the
// process, a crash in the middle of a write, and a damaged file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "platform/core/Files.h"

namespace moto::test {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/moto-prefs-XXXXXX";
    dir_ = mkdtemp(templ);
    path_ = dir_ + "/prefs.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs `body` in a child process that then ends abruptly (no destructors,
  // no flush): the way a phone kills a game.
  static int InChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  std::string dir_, path_;
};

TEST_F(PrefsTest, AbsentKeysReadZeroEmptyAndKeysOfAnotherTypeToo) {
  Prefs p;
  EXPECT_EQ(p.GetInt("kontrol"), 0);
  EXPECT_EQ(p.GetFloat("sens"), 0.0f);
  EXPECT_EQ(p.GetString("playerName"), "");
  p.SetInt("sens", 2);  // a second panel writes ints under a float key
  EXPECT_EQ(p.GetFloat("sens"), 0.0f);
  EXPECT_EQ(p.GetInt("sens"), 2);
  p.SetFloat("sens", 0.5f);
  EXPECT_EQ(p.GetInt("sens"), 0);
  EXPECT_EQ(p.GetFloat("sens"), 0.5f);
}

TEST_F(PrefsTest, ValuesSurviveARestartOfTheProcess) {
  const int status = InChild([&] {
    Engine engine(EngineConfig{dir_, 1, true});
    engine.prefs().SetInt("playfablogin", 1);
    engine.prefs().SetFloat("sens", 0.35f);
    engine.prefs().SetString("playerName", "Çağla \"dabs\" ünlü");
    engine.Frame(kFrame);  // the frame's end writes the store
  });
  ASSERT_TRUE(WIFEXITED(status));
  Prefs reread(path_);
  EXPECT_EQ(reread.GetInt("playfablogin"), 1);
  EXPECT_EQ(reread.GetFloat("sens"), 0.35f);
  EXPECT_EQ(reread.GetString("playerName"), "Çağla \"dabs\" ünlü");
}

TEST_F(PrefsTest, CrashDuringAWriteKeepsTheLastWrittenValues) {
  {
    Prefs p(path_);
    p.SetInt("secilenMotorInt", 3);
    for (int i = 0; i < 400; ++i) p.SetString("filler" + std::to_string(i), std::string(20, 'x'));
    ASSERT_TRUE(p.Save());
  }
  const int status = InChild([&] {
    Prefs p(path_);
    p.SetInt("secilenMotorInt", 9);
    // The process dies after the first few kilobytes of the new file.
    SetAtomicWriteProbe([](const std::string&, std::size_t written) {
      if (written >= 4096) _exit(3);
    });
    p.Save();
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3) << "the write should have been cut short";
  Prefs after(path_);
  EXPECT_EQ(after.GetInt("secilenMotorInt"), 3);
  EXPECT_EQ(after.GetString("filler399"), std::string(20, 'x'));
}

TEST_F(PrefsTest, DamagedFileIsSetAsideAndTheGameStartsWithDefaults) {
  const char* damaged[] = {
      "{\"version\":1,\"int\":{\"race\":1",              // cut short
      "\x01\x02garbage",                                 // not text at all
      "{\"version\":1,\"int\":{\"race\":\"one\"}}",      // wrong type
      "{\"version\":7,\"int\":{}}",                      // a format this build does not know
      "{\"version\":1,\"int\":{\"coin\":99999999999}}",  // outside an int
      "{\"version\":1,\"float\":{\"sens\":1e39}}",       // outside a float (was kept as inf, written as null)
  };
  for (const char* text : damaged) {
    ASSERT_TRUE(WriteFileAtomic(path_, text));
    LogCapture capture;
    Prefs p(path_);
    EXPECT_EQ(p.GetInt("race"), 0) << text;
    EXPECT_TRUE(capture.Has("is damaged")) << text;
    EXPECT_FALSE(FileExists(path_)) << text;
    EXPECT_EQ(ReadFile(path_ + ".damaged").value_or(""), text);  // kept for a look
    p.SetInt("race", 0);
    EXPECT_TRUE(p.Save());
    EXPECT_TRUE(FileExists(path_));
  }
}

TEST_F(PrefsTest, UnchangedStoreIsNotRewrittenEveryFrame) {
  Engine engine(EngineConfig{dir_, 1, true});
  engine.prefs().SetInt("quality", 1);
  engine.Frame(kFrame);
  const auto firstWrite = std::filesystem::last_write_time(path_);
  std::filesystem::last_write_time(path_, firstWrite - std::chrono::hours(1));
  engine.prefs().SetInt("quality", 1);  // same value: nothing to write
  engine.Frame(kFrame);
  EXPECT_EQ(std::filesystem::last_write_time(path_), firstWrite - std::chrono::hours(1));
}

}  // namespace
}  // namespace moto::test
