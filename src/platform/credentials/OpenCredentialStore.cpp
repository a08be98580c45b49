// Picks the credential store for this machine.
#include <atomic>

#include "platform/core/Log.h"
#include "platform/credentials/FileCredentialStore.h"
#include "platform/credentials/ICredentialStore.h"
#include "platform/credentials/SecretServiceCredentialStore.h"

namespace moto {

std::shared_ptr<ICredentialStore> OpenCredentialStore(const std::string& dataDir) {
  // Open has already made a trial lookup, so a store returned here has answered once.
  if (auto secret = SecretServiceCredentialStore::Open()) return secret;
  // Each call makes a new empty store, so two of them share nothing.
  if (dataDir.empty()) return std::make_shared<MemoryCredentialStore>();
  auto file = std::make_shared<FileCredentialStore>(dataDir + FileCredentialStore::kFileName);
  static std::atomic<bool> told{false};
  // exchange returns the old value, so just one caller logs, even with several threads.
  if (!told.exchange(true))
    Log::Info(Str("credentials: no Secret Service answers; the password is kept in ", file->path(),
                  ", readable only by you"));
  return file;
}

}  // namespace moto
