// A race recorded from the command line rides again to the same result, and
// a replay whose claim or content was changed is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Files.h"
#include "replay/ReplayFile.h"
#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace moto {
namespace {

using replay::Replay;

// Records one bot race with the game binary, decodes it into the static run_, and lets the tests
// share it, since riding it anew for each would be slow. Verify closes the loop: it encodes a
// Replay back to a file and has the binary judge it, giving an exit status and a JSON verdict.
// Status 0 means the claim holds, 1 that it was refused, 2 that the file could not be read. Tests
// must leave run_ as recorded.
std::vector<std::string> ReplayFilesIn(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code overload a missing folder gives an empty range instead of a throw, so the
  // caller sees an empty list.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) files.push_back(e.path().string());
  return files;
}

// One recorded bot race of level 1, kept for the cases below.
class ReplayRun : public ::testing::Test {
 protected:
  // Runs once, before the first test. A failed ASSERT leaves just this function, so the tests that
  // dereference run_ check it again themselves.
  static void SetUpTestSuite() {
    // File() goes through this pointer, so it must be set before the first path is built.
    dir_ = new test::TempDir();
    int status = -1;
    report_ = test::GameJson("--headless --race 1 --bot --data-dir " + dir_->path() + "/data --record " +
                                 File("run.mxr") + " --report -",
                             &status);
    ASSERT_EQ(status, 0);
    const std::optional<std::string> bytes = ReadFile(File("run.mxr"));
    ASSERT_TRUE(bytes) << "no replay written";
    run_ = replay::Decode(*bytes);
    ASSERT_TRUE(run_) << "the written replay does not read back";
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string File(const std::string& name) { return dir_->path() + "/" + name; }

  // --verify-replay on `run` written to a file: its exit status and verdict.
  static nlohmann::json Verify(const Replay& run, int* status) {
    // Each call overwrites the same file, so verifications must follow one another.
    const std::string file = File("verify.mxr");
    EXPECT_TRUE(WriteFileAtomic(file, replay::Encode(run)));
    return test::GameJson("--verify-replay " + file + " --report -", status);
  }

  static test::TempDir* dir_;
  static nlohmann::json report_;
  static std::optional<Replay> run_;
};

test::TempDir* ReplayRun::dir_ = nullptr;
nlohmann::json ReplayRun::report_;
std::optional<Replay> ReplayRun::run_;

TEST_F(ReplayRun, TheRecordedRaceRidesAgainToItsTime) {
  ASSERT_TRUE(run_);
  EXPECT_EQ(run_->info.finished, report_.value("finished", false));
  EXPECT_EQ(run_->info.lost, report_.value("failed", false));
  // The time is compared for a finished race alone; the -1 default makes a report without a time
  // fail.
  if (run_->info.finished) {
    EXPECT_FLOAT_EQ(run_->info.raceTime, report_.value("time", -1.0f));
  }
  EXPECT_EQ(run_->info.level, "lvl1");
  EXPECT_LT(replay::Encode(*run_).size(), 16u * 1024u);
  int status = -1;
  const nlohmann::json verdict = Verify(*run_, &status);
  EXPECT_EQ(status, 0) << verdict.dump();
  EXPECT_TRUE(verdict.value("matches", false));
  EXPECT_FLOAT_EQ(verdict.value("time", -1.0f), run_->info.raceTime);
  // The race was also kept in the data folder (as the level's best when it finished).
  EXPECT_EQ(std::filesystem::exists(File("data/replays/best-lvl1.mxr")), run_->info.finished);
  EXPECT_FALSE(ReplayFilesIn(File("data/replays")).empty());
}

TEST_F(ReplayRun, ChangedClaimsAndContentsAreRefused) {
  ASSERT_TRUE(run_);
  struct Case {
    const char* name;
    void (*change)(Replay&);
  };
  const Case cases[] = {
      {"time edited", [](Replay& r) { r.info.raceTime -= 1.0f; }},
      {"inputs edited",
       [](Replay& r) {
         // Keeps the first third of the inputs and zeroes the rest: of 3000 steps, 1000 to 2999
         // lose their vertical input while the claimed time stays.
         for (std::size_t i = r.steps.size() / 3; i < r.steps.size(); ++i) r.steps[i].vertical = 0;
       }},
      {"another level", [](Replay& r) { r.info.level = "lvl2"; }},
      {"another catalogue", [](Replay& r) { r.info.catalogueHash ^= 1; }},
      {"another simulation", [](Replay& r) { r.info.simVersion ^= 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps one edit from leaking into the next. The ^= 1 edits flip the
    // lowest bit, so the value differs whatever it was.
    Replay changed = *run_;
    c.change(changed);
    int status = -1;
    const nlohmann::json verdict = Verify(changed, &status);
    EXPECT_EQ(status, 1) << verdict.dump();
    // The default is true here, the reverse of the matching case, so a verdict lacking the key
    // fails in both.
    EXPECT_FALSE(verdict.value("matches", true));
    EXPECT_FALSE(verdict.value("reason", std::string()).empty());
  }
}

TEST_F(ReplayRun, AnUnreadableFileIsTold) {
  ASSERT_TRUE(WriteFileAtomic(File("junk.mxr"), "MXRP not really"));
  const test::GameRun r = test::RunGameBinary("--verify-replay " + File("junk.mxr"), true);
  // 2, not 1: the file never decoded, so there was no claim to judge.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("is not a replay this game can read: damaged"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace moto
