// Runs the game from a parsed command line; returns the process exit status.
#pragma once

#include "app/CommandLine.h"

namespace moto {

int RunGame(const CommandLine& options);

}  // namespace moto
