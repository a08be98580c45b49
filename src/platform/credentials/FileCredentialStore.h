// The password file of a desktop without a Secret Service: JSON with the user
// and the password, mode 0600, replaced atomically.
#pragma once

#include <string>

#include "platform/credentials/ICredentialStore.h"

namespace moto {

class FileCredentialStore final : public ICredentialStore {
 public:
  explicit FileCredentialStore(std::string path) : path_(std::move(path)) {}

  std::optional<Credentials> Load() override;
  bool Store(const Credentials& credentials) override;
  const std::string& path() const { return path_; }

  static constexpr const char* kFileName = "/credentials.json";

 private:
  std::string path_;
};

}  // namespace moto
