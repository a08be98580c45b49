// libFuzzer target for the game's command line: the input is the argument
// list, arguments separated by NUL bytes. Any list either gives options the
// game can run with or one line of error, never both and never a throw.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  if (size == 0) args.clear();
  const moto::ParseResult result = moto::ParseCommandLine(args);
  if (!result.error.empty()) return 0;
  // What the game relies on once the line was accepted.
  const moto::CommandLine& c = result.options;
  if (c.race && (*c.race < 1 || *c.race > 20)) std::abort();
  if (c.freeRide && (!c.race || *c.race > 4)) std::abort();
  if (c.frames && *c.frames <= 0) std::abort();
  if (c.seconds && !(*c.seconds > 0)) std::abort();
  if (c.accountLogin && c.accountRegister) std::abort();
  if (!c.screenshot.empty() && c.screenshot.size() <= 4) std::abort();
  return 0;
}
