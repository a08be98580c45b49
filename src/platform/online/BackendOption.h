// The command line's --backend value: "embedded" (or nothing) for the
// service inside the game, or an http:// or https:// address. Apart from
// OpenBackend so the command line can be checked (and fuzzed) without the
// back-end clients.
#pragma once

#include <string>

namespace moto {

// An http:// or https:// address with a host and no blank or control byte.
bool IsHttpAddress(const std::string& s);
// "" when `option` is a value --backend accepts, else the one-line reason.
std::string CheckBackendOption(const std::string& option);

}  // namespace moto
