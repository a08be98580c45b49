// A crash at any step of a save (after each chunk written, after the flush,
// after the rename) leaves the old file or the new one, whole. Each crash is
// a forked child that ends itself at the chosen step.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StoreFixture.h"

namespace moto {
namespace {

using Store = playerPrefsDegerleri;

class SaveCrashTest : public test::StoreFixture {};

TEST_F(SaveCrashTest, EveryCrashPointLeavesAWholeFile) {
  auto engine = Launch();
  Store& s = *Store::control;
  s.playfabusername = std::string(9000, 'n');  // three chunks of writing
  s.coin = 111;
  s.SavePlayerCoinData();
  const std::string before = ReadFile(SavePath()).value();
  s.coin = 222;

  int crashes = 0;
  for (int stop = 1; stop < 20; ++stop) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int calls = 0;
      bool renamed = false;
      SetAtomicWriteProbe([&](const std::string& path, std::size_t) {
        renamed = path == SavePath();
        if (++calls == stop) ::_exit(renamed ? 11 : 10);
      });
      s.SavePlayerCoinData();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == 0) break;  // the save ran past its last step
    ++crashes;
    SCOPED_TRACE("crash at step " + std::to_string(stop));
    const std::string after = ReadFile(SavePath()).value_or("");
    if (code == 10) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(SavedFile().coinData, 222);
    }
    // Whatever the crash left, the next launch reads it.
    std::string error;
    EXPECT_TRUE(MotorCrossPlayerCoinData::Decode(after, &error)) << error;
    ASSERT_TRUE(WriteFileAtomic(SavePath(), before));
  }
  // Every chunk of 4096 bytes, the flush, the rename.
  EXPECT_EQ(crashes, int((before.size() + 4095) / 4096) + 2);
  EXPECT_GE(crashes, 5);
}

}  // namespace
}  // namespace moto
