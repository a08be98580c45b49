// The password in the desktop's Secret Service (libsecret), when one answers
// on the session bus.
#pragma once

#include <memory>

#include "platform/credentials/ICredentialStore.h"

namespace moto {

class SecretServiceCredentialStore final : public ICredentialStore {
 public:
  // The store, or null when the build has no libsecret, there is no session
  // bus, or no Secret Service answers on it.
  static std::shared_ptr<SecretServiceCredentialStore> Open();

  std::optional<Credentials> Load() override;
  bool Store(const Credentials& credentials) override;
};

}  // namespace moto
