// Runs the game binary the way a player or CI does and collects what it
// printed on standard output (standard error only when asked).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace moto::test {

struct GameRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string output;
};

inline GameRun RunGameBinary(const std::string& args, bool withStderr = false) {
  const std::string cmd =
      std::string(MOTO_BINARY_DIR) + "/motocross " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  GameRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) run.output.append(buf.data(), n);
  const int s = pclose(pipe);
  run.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return run;
}

// The game's output as JSON (a race report, a decoded save); a run that
// printed none fails the test with what it did print.
inline nlohmann::json GameJson(const std::string& args, int* status) {
  const GameRun run = RunGameBinary(args);
  *status = run.status;
  nlohmann::json j = nlohmann::json::parse(run.output, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << "the game printed no JSON (status " << run.status << "):\n" << run.output;
  return j.is_discarded() ? nlohmann::json::object() : j;
}

}  // namespace moto::test
