// Protected storage for the back-end password, kept apart from the save file
// together with the user name it belongs to.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace moto {

struct Credentials {
  std::string user;
  std::string password;
  bool operator==(const Credentials&) const = default;
};

class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  // nullopt when nothing is stored (or it cannot be read).
  virtual std::optional<Credentials> Load() = 0;
  // An empty password removes the entry. False when it could not be kept.
  virtual bool Store(const Credentials& credentials) = 0;
};

// Memory only: tests, and a run without a data folder.
class MemoryCredentialStore final : public ICredentialStore {
 public:
  std::optional<Credentials> Load() override { return stored_; }
  bool Store(const Credentials& c) override {
    stored_ = c.password.empty() ? std::nullopt : std::optional<Credentials>(c);
    return true;
  }

 private:
  std::optional<Credentials> stored_;
};

// The Secret Service when one answers on the session bus, otherwise a file
// only the user can read in `dataDir` (said once in the log); memory only
// when `dataDir` is empty.
std::shared_ptr<ICredentialStore> OpenCredentialStore(const std::string& dataDir);

}  // namespace moto
