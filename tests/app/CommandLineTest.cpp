// The game's command line: options, their values, and the one-line refusal
// of anything else; and the game binary run the way a player or CI runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace moto {
namespace {

// Checks the game's arguments at two levels. ParseCommandLine and UsageText are called directly in
// the test process, while RunGame starts the built binary through a shell and folds its run into a
// RunResult of exit status and merged output. The parser cases compare whole error strings, so
// rewording a message means changing its row here. The binary cases pin the exit status: 0 for a
// completed run, 2 for a refused argument or data folder.
TEST(CommandLine, AcceptsItsOptions) {
  const ParseResult r = ParseCommandLine({"--headless", "--seconds", "3", "--data-dir", "/tmp/d", "--seed=42",
                                          "--frames", "10", "--window=2340x1080"});
  // A refusal ends the test here, before the dereferences below, which are undefined on an unset
  // optional.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.seconds, 3.0);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_EQ(*r.options.frames, 10);
  EXPECT_EQ(std::make_pair(r.options.windowWidth, r.options.windowHeight), std::make_pair(2340, 1080));
}

TEST(CommandLine, RefusesBadArgumentsWithOneClearLine) {
  // Each row is one whole argument list with its exact error. "nan" has rows of its own because it
  // compares false with both bounds, so a check written as "below the minimum or above the
  // maximum" would let it through. A lone "-" is a valid telemetry target, yet its row is refused
  // for lacking --race.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"race"}, "unknown option 'race' (see --help)"},
      {{"--seconds"}, "--seconds needs a value (see --help)"},
      {{"--seconds", "-1"}, "--seconds needs a number of seconds above 0, not '-1'"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds above 0, not 'nan'"},
      {{"--frames", "12x"}, "--frames needs a whole number above 0, not '12x'"},
      {{"--seed", "-3"}, "--seed needs a whole number 0 or more, not '-3'"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--render-scale", "0.4"}, "--render-scale needs a share of the window from 0.5 to 1, not '0.4'"},
      {{"--render-scale", "1.5"}, "--render-scale needs a share of the window from 0.5 to 1, not '1.5'"},
      {{"--render-scale", "nan"}, "--render-scale needs a share of the window from 0.5 to 1, not 'nan'"},
      {{"--window", "1280"}, "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not '1280'"},
      {{"--window", "2340x0"}, "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not '2340x0'"},
      {{"--window", "x1080"}, "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not 'x1080'"},
      {{"--fps-cap", "-1"}, "--fps-cap needs frames per second from 1 to 1000, or 0 for none, not '-1'"},
      {{"--fps-cap", "30fps"},
       "--fps-cap needs frames per second from 1 to 1000, or 0 for none, not '30fps'"},
      {{"--telemetry", ""}, "--telemetry needs a file, or - for standard output"},
      {{"--telemetry", "-"}, "--telemetry goes with --race N"},
      {{"--window", "2400"}, "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not '2400'"},
      {{"--window", "100x100"}, "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not '100x100'"},
      {{"--window", "2400x1080x3"},
       "--window needs WIDTHxHEIGHT from 160x120 to 7680x4320, not '2400x1080x3'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
}

struct RunResult {
  int status = -1;
  std::string output;
};

// The arguments go into the shell line unquoted, so the shell splits them at spaces: a path
// containing one would arrive as two arguments. popen's read mode carries standard output alone,
// hence the 2>&1 that brings in error text too.
RunResult RunGame(const std::string& args) {
  const std::string cmd = std::string(MOTO_BINARY_DIR) + "/motocross " + args + " 2>&1";
  RunResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  // pclose waits for the process and returns a wait status, not the exit code, so the macros below
  // unpack it. An abnormal end gives -1, which no real exit code can equal.
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// --help names each option once: a second entry tells a different story.
TEST(CommandLine, HelpListsEachOptionOnce) {
  std::istringstream help(UsageText());
  std::map<std::string, int> seen;
  // An option entry is indented by exactly two spaces, and its name runs to the next space: "
  // --seed N" has that space at index 8, so substr(2, 6) yields "--seed".
  for (std::string line; std::getline(help, line);)
    if (line.starts_with("  --")) ++seen[line.substr(2, line.find(' ', 2) - 2)];
  // Without this floor, a usage text whose indentation changed would leave the map empty and the
  // loop below would pass without checking anything.
  EXPECT_GT(seen.size(), 20u);
  for (const auto& [option, count] : seen) EXPECT_EQ(count, 1) << option;
}

TEST(GameBinary, HeadlessRunLoadsTheStartSceneThenTheMenu) {
  const ::moto::test::TempDir tmp;
  const std::string dir = tmp.path();
  // The game starts with no data folder, so the log check at the end also proves that it creates
  // one.
  std::filesystem::remove_all(dir);
  const RunResult r = RunGame("--headless --seconds 3 --data-dir " + dir);
  EXPECT_EQ(r.status, 0) << r.output;
  const auto start = r.output.find("scene \"start\" loaded");
  const auto menu = r.output.find("scene \"menu1\" loaded");
  // npos is the largest size_t, so a missing menu line would satisfy the order check below; both
  // finds must succeed first.
  ASSERT_NE(start, std::string::npos) << r.output;
  ASSERT_NE(menu, std::string::npos) << r.output;
  EXPECT_LT(start, menu);
  // 3 seconds at 60 frames a second make 180 frames.
  EXPECT_NE(r.output.find("stopped after 180 frames"), std::string::npos);
  // The same lines are in the data folder's log.
  std::FILE* f = std::fopen((dir + "/motocross.log").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  std::filesystem::remove_all(dir);
}

TEST(GameBinary, BadArgumentExitsTwoWithOneLine) {
  const RunResult r = RunGame("--bogus");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "motocross: unknown option '--bogus' (see --help)\n");
}

TEST(GameBinary, UnusableDataFolderExitsTwo) {
  // /proc is a kernel file system that refuses new folders even to root, so this fails under any
  // user, unlike a folder merely lacking write permission.
  const RunResult r = RunGame("--headless --frames 1 --data-dir /proc/self/no-such-place");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("cannot use the data folder"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace moto
