// Picks the game's back-end from the command line's --backend: "embedded"
// (or nothing) for the service inside the game, an http:// or https://
// address for a server.
#pragma once

#include <memory>
#include <string>

#include "platform/online/BackendClient.h"
#include "platform/online/BackendOption.h"
#include "platform/online/BackendSettings.h"

namespace moto {

struct OpenedBackend {
  std::unique_ptr<BackendClient> client;
  std::string error;  // one line for a bad --backend value; "" when fine
};

// `dataDir` holds the embedded back-end's database ("" keeps it in memory).
OpenedBackend OpenBackend(const std::string& option, const std::string& dataDir,
                          const BackendSettings& settings);

}  // namespace moto
