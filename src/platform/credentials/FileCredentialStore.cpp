/*
 * Keeps one user and password as a JSON object in a single file. Load accepts only an object with
 * both as strings, and Store writes that same shape or deletes the file.
 */
#include "platform/credentials/FileCredentialStore.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto {

std::optional<Credentials> FileCredentialStore::Load() {
  const auto text = ReadFile(path_);
  if (!text) return std::nullopt;
  // With exceptions off, broken text yields a discarded value, which fails the is_object test
  // below.
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("user") || !j["user"].is_string() || !j.contains("password") ||
      !j["password"].is_string()) {
    // Set aside like the other damaged files (its bits stay 0600), so the
    // next sign-in writes a whole one.
    const std::string aside = SetAside(path_);
    Log::Warning(
        Str("credentials: ", path_, " is damaged; the stored password is ignored",
            aside.empty() ? std::string(" (it could not be moved aside)") : " (kept as " + aside + ")"));
    return std::nullopt;
  }
  return Credentials{j["user"].get<std::string>(), j["password"].get<std::string>()};
}

bool FileCredentialStore::Store(const Credentials& c) {
  // Removing a file that was not there also counts as success; only one that still exists
  // afterwards is a failure.
  if (c.password.empty()) return ::unlink(path_.c_str()) == 0 || !FileExists(path_);
  const nlohmann::json j = {{"user", c.user}, {"password", c.password}};
  if (WriteFileAtomic(path_, j.dump(), 0600)) return true;
  Log::Error(Str("credentials: cannot write ", path_));
  return false;
}

}  // namespace moto
