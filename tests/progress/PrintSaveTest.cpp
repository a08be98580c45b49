// The game from its command line: a headless second leaves a save, which
// --print-save shows as JSON; an unreadable save is one line and status 2,
// and the game still starts over it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "progress/SaveJson.h"

namespace moto {
namespace {

struct Output {
  // Stays -1 when the command could not be started or did not exit normally, so it never matches
  // an expected status.
  int status = -1;
  std::string text;  // stdout and stderr
};

// The game binary sits beside the test binary in the build folder.
std::string GameBinary() {
  // The link names the running test binary, so the result does not depend on the working
  // directory.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/motocross";
}

Output RunBinary(const std::string& args) {
  const std::string cmd = GameBinary() + " " + args + " 2>&1";
  Output out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  // Reads to the end of the output before pclose, so the child is never stopped by a full or
  // closed pipe.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.text.append(buf, n);
  const int status = ::pclose(p);
  // pclose returns a wait status, not the exit code: exit 2 arrives as 512 until it is unpacked.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class PrintSaveTest : public test::StoreFixture {};

TEST_F(PrintSaveTest, ParsesTheOptionalFile) {
  // An empty file name means the option came without one. The third case makes sure that a
  // following option is not taken for the file.
  const struct {
    std::vector<std::string> args;
    std::string file;
    bool headless;
  } cases[] = {
      {{"--print-save"}, "", false},
      {{"--print-save", "save.dat"}, "save.dat", false},
      {{"--print-save", "--headless"}, "", true},
      {{"--print-save=other.dat"}, "other.dat", false},
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseCommandLine(c.args);
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.options.printSave);
    EXPECT_EQ(*r.options.printSave, c.file);
    EXPECT_EQ(r.options.headless, c.headless);
  }
}

TEST_F(PrintSaveTest, AHeadlessSecondLeavesASaveThatPrints) {
  CommandLine run;
  run.headless = true;
  run.seconds = 1.0;
  run.dataDir = dir;
  ASSERT_EQ(RunGame(run), 0);
  ASSERT_TRUE(FileExists(SavePath()));

  const Output out = RunBinary("--print-save --data-dir " + dir);
  ASSERT_EQ(out.status, 0) << out.text;
  // The ordered type keeps the printed order. Plain json would sort the keys and put AuthKey
  // first.
  const auto j = nlohmann::ordered_json::parse(out.text);
  EXPECT_EQ(j.size(), 192u);
  EXPECT_EQ(j.begin().key(), "coinData");
  EXPECT_EQ(j["coinData"], 0);
  for (int n = 2; n <= 11; ++n) EXPECT_EQ(j["motor" + std::to_string(n)], 0) << n;
  for (int n = 2; n <= 8; ++n) EXPECT_EQ(j["adam" + std::to_string(n)], 0) << n;
  EXPECT_TRUE(j["lvl20ucuncuderece"].is_null());
  EXPECT_EQ(j["KeepSessionKey"], false);
}

TEST_F(PrintSaveTest, ADamagedSaveIsOneLineAndTheGameStillStarts) {
  // The explicit length 5 is needed because the text holds zero bytes. It leaves a record type 0
  // and the root id 1, cut off before the header id.
  ASSERT_TRUE(WriteFileAtomic(SavePath(), std::string("\0\1\0\0\0", 5)));
  const Output out = RunBinary("--print-save " + SavePath());
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), 1) << out.text;
  EXPECT_NE(out.text.find("runs past the end"), std::string::npos) << out.text;
  EXPECT_EQ(RunBinary("--print-save " + dir + "/absent.dat").status, 2);

  // This must come after the checks above, because the launch moves the damaged file aside and
  // writes a new save, which the last line prints.
  const Output game = RunBinary("--headless --seconds 0.5 --data-dir " + dir);
  EXPECT_EQ(game.status, 0) << game.text;
  EXPECT_TRUE(FileExists(SavePath() + ".damaged"));
  EXPECT_EQ(RunBinary("--print-save --data-dir " + dir).status, 0);
}

TEST_F(PrintSaveTest, TimesPrintAsTheirShortestText) {
  MotorCrossPlayerCoinData d;
  d.besttimelevel[0] = 61.37f;
  // Rounds to the smallest positive float, which a fixed number of decimals would print as zero.
  d.besttimelevel[1] = 1e-45f;
  std::string error;
  const auto text = SaveFileToJson(d.Encode(), &error);
  ASSERT_TRUE(text) << error;
  // Widened to double, 61.37f would print as 61.369998...; the comma in the pattern proves that no
  // digits follow.
  EXPECT_NE(text->find("\"besttimelevel1\": 61.37,"), std::string::npos) << *text;
  const auto j = nlohmann::json::parse(*text);
  EXPECT_EQ(j["besttimelevel2"].get<float>(), 1e-45f);
}

}  // namespace
}  // namespace moto
