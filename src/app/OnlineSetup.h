// The app's online wiring: the back-end named by --backend installed into
// the engine, and the command line's account commands (register or sign
// in once, keeping the account for the next launch).
#pragma once

#include <istream>

#include "app/CommandLine.h"

namespace moto {

class Engine;

// Installs the back-end system; false (with one line on stderr) when the
// --backend value is refused.
bool InstallBackend(Engine& engine, const CommandLine& options);

// --account-register / --account-login: the password is read from `in`
// (without echo when it is a terminal). Returns 0 when the back-end
// accepted, 1 when it refused, 2 for a missing password.
int RunAccountCommand(const CommandLine& options, const std::string& dataDir, std::istream& in,
                      bool terminal);

}  // namespace moto
