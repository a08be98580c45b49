// Argon2id password hashes (libsodium): what the store keeps instead of a
// password. The encoded hash carries its own salt and cost, so hashes made
// at another cost still verify.
#pragma once

#include <memory>
#include <semaphore>
#include <string>
#include <string_view>

#include "backend/core/ServiceSettings.h"

namespace moto::backend {

class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordHashSettings settings);
  ~PasswordHasher();

  // The encoded hash ("$argon2id$..."); throws std::runtime_error when the
  // machine cannot spare the memory.
  std::string Hash(std::string_view password) const;
  bool Verify(const std::string& encodedHash, std::string_view password) const;
  // Whether a stored hash was made at another cost than the current one.
  bool NeedsRehash(const std::string& encodedHash) const;
  // Spends the time of one verification on a hash of nothing, so an unknown
  // user name answers as slowly as a wrong password.
  void VerifyNothing(std::string_view password) const;

 private:
  PasswordHashSettings settings_;
  // Each hash holds memLimitBytes for its duration: a burst of sign-ins
  // waits here rather than taking the machine's memory.
  std::unique_ptr<std::counting_semaphore<>> slots_;
  std::string decoy_;
};

}  // namespace moto::backend
