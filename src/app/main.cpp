// motocross: the game's entry point. See --help.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"

// A parse error is answered before help or version, and all three return before RunGame, whose
// result otherwise becomes the exit status.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const moto::ParseResult parsed = moto::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "motocross: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(moto::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    // Unlike the fputs used for the help text, puts adds a newline of its own.
    std::puts(moto::VersionText().c_str());
    return 0;
  }
  return moto::RunGame(parsed.options);
}
