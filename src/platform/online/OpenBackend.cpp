#include "platform/online/OpenBackend.h"

#include "platform/online/EmbeddedBackendClient.h"
#include "platform/online/HttpBackendClient.h"

namespace moto {

namespace {

bool IsHttpAddress(const std::string& s) {
  const bool scheme = s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
  if (!scheme || s.size() <= s.find("://") + 3) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace

std::string CheckBackendOption(const std::string& option) {
  if (option.empty() || option == "embedded" || IsHttpAddress(option)) return "";
  return "--backend needs 'embedded' or an http:// or https:// address, not '" + option + "'";
}

OpenedBackend OpenBackend(const std::string& option, const std::string& dataDir,
                          const BackendSettings& settings) {
  OpenedBackend opened;
  opened.error = CheckBackendOption(option);
  if (!opened.error.empty()) return opened;
  if (IsHttpAddress(option)) {
    opened.client = std::make_unique<HttpBackendClient>(option, settings);
  } else {
    const std::string path = dataDir.empty() ? ":memory:" : dataDir + "/" + settings.embeddedDatabaseFile;
    opened.client = std::make_unique<EmbeddedBackendClient>(path, settings);
  }
  return opened;
}

}  // namespace moto
