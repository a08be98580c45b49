/*
 * Checks the option, then builds the matching client; a rejected option returns an error and a
 * null client.
 */
#include "platform/online/OpenBackend.h"

#include "platform/online/EmbeddedBackendClient.h"
#include "platform/online/HttpBackendClient.h"

namespace moto {

OpenedBackend OpenBackend(const std::string& option, const std::string& dataDir,
                          const BackendSettings& settings) {
  OpenedBackend opened;
  opened.error = CheckBackendOption(option);
  if (!opened.error.empty()) return opened;
  if (IsHttpAddress(option)) {
    opened.client = std::make_unique<HttpBackendClient>(option, settings);
  } else {
    // SQLite's ":memory:" database vanishes when closed, so nothing saved there outlives the
    // client's connection.
    const std::string path = dataDir.empty() ? ":memory:" : dataDir + "/" + settings.embeddedDatabaseFile;
    opened.client = std::make_unique<EmbeddedBackendClient>(path, settings);
  }
  return opened;
}

}  // namespace moto
