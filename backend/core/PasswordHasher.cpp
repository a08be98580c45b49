#include "backend/core/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace moto::backend {

PasswordHasher::PasswordHasher(PasswordHashSettings settings) : settings_(settings) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  settings_.opsLimit = std::max<unsigned long long>(settings_.opsLimit, crypto_pwhash_argon2id_OPSLIMIT_MIN);
  settings_.memLimitBytes =
      std::max<std::size_t>(settings_.memLimitBytes, crypto_pwhash_argon2id_MEMLIMIT_MIN);
  slots_ = std::make_unique<std::counting_semaphore<>>(std::max(1, settings_.concurrentHashes));
  decoy_ = Hash("decoy password");
}

PasswordHasher::~PasswordHasher() = default;

namespace {

// Holds one hashing slot for a scope.
class Slot {
 public:
  explicit Slot(std::counting_semaphore<>& s) : s_(s) { s_.acquire(); }
  ~Slot() { s_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<>& s_;
};

}  // namespace

std::string PasswordHasher::Hash(std::string_view password) const {
  char out[crypto_pwhash_STRBYTES];
  Slot slot(*slots_);
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), settings_.opsLimit,
                            settings_.memLimitBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool PasswordHasher::Verify(const std::string& encodedHash, std::string_view password) const {
  Slot slot(*slots_);
  return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::NeedsRehash(const std::string& encodedHash) const {
  return crypto_pwhash_str_needs_rehash(encodedHash.c_str(), settings_.opsLimit, settings_.memLimitBytes) !=
         0;
}

void PasswordHasher::VerifyNothing(std::string_view password) const { (void)Verify(decoy_, password); }

}  // namespace moto::backend
