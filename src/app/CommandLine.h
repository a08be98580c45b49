// The game's command line: what each option means and how a bad one is told.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moto {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string dataDir;  // "" = the default data folder
  std::optional<std::uint64_t> seed;
  std::optional<long> frames;                  // stop after this many frames
  std::optional<double> seconds;               // stop after this much real (headless: simulated) time
  std::optional<std::string> printSave;        // --print-save [FILE]; "" = the data folder's save
  std::string script;                          // automation script driving the UI ("" = none)
  std::string scene;                           // first scene instead of "start" ("" = "start")
  std::string screenshot;                      // PNG written from the last frame; "" = none
  bool gles = false;                           // OpenGL ES 3.0 context (the phone's renderer)
  std::optional<float> renderScale;            // 0.5..1 of the window per side for the 3D scene
  std::optional<int> fpsCap;                   // frames per second at most; 0 = none
  bool stats = false;                          // frame times and draw statistics once a second on stderr
  std::string backend = "embedded";            // --backend: "embedded" or an http(s):// address
  std::optional<std::string> accountRegister;  // --account-register USER
  std::optional<std::string> accountLogin;     // --account-login USER
  std::optional<int> race;  // --race N: career level N (free-ride level N with --free-ride)
  bool freeRide = false;
  bool bot = false;                         // the player's bike ridden by the computer riders' driver
  std::optional<std::string> report;        // JSON race report to this file, "-" for standard output
  std::optional<std::string> record;        // --record FILE: the race's replay also written here
  std::optional<std::string> watch;         // --watch FILE: a replay played in its race scene
  std::optional<std::string> verifyReplay;  // --verify-replay FILE: ridden again headless and compared
};

struct ParseResult {
  CommandLine options;
  std::string error;  // one line, without the program name; "" when fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionText();

}  // namespace moto
