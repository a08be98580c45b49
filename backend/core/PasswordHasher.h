// Argon2id password hashes: what the store keeps instead of a password. The
// encoded hash ("$argon2id$v=19$m=...,t=...,p=...$salt$hash") carries its
// own salt and cost, so hashes made at another cost still verify.
//
// Each of the hashes that may run at once has one block of Argon2's working
// memory, allocated at its first use and reused by every hash after it
// (grown when a hash needs more), so a sign-in costs no map and unmap of the
// process's memory: with many hashing threads those serialise on the
// kernel's lock on the map and stall every other thread that allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/ServiceSettings.h"

namespace moto::backend {

// The parts of an encoded Argon2id hash.
struct EncodedArgon2id {
  std::uint32_t memoryKiB = 0;
  std::uint32_t passes = 0;
  std::uint32_t lanes = 0;
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> hash;
};

// Reads "$argon2id$v=19$m=M,t=T,p=P$<salt>$<hash>" (unpadded base64);
// nothing for any other text, another variant or version, or costs past
// what a server would ever spend (more than 4 GiB, 1,000 passes, 255 lanes).
std::optional<EncodedArgon2id> DecodeArgon2id(std::string_view encoded);
std::string EncodeArgon2id(const EncodedArgon2id& parts);

class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordHashSettings settings);
  ~PasswordHasher();

  // The encoded hash ("$argon2id$..."); throws std::runtime_error when the
  // machine cannot spare the memory.
  std::string Hash(std::string_view password) const;
  // False for a wrong password and for text that is not an Argon2id hash.
  bool Verify(const std::string& encodedHash, std::string_view password) const;
  // Whether a stored hash was made at another cost than the current one.
  bool NeedsRehash(const std::string& encodedHash) const;
  // Spends the time of one verification on a hash of nothing, so an unknown
  // user name answers as slowly as a wrong password.
  void VerifyNothing(std::string_view password) const;

  // Bytes of working memory kept for the hashes (at most concurrentHashes
  // blocks).
  std::size_t MemoryBytes() const;

  struct Block;

 private:
  class Slot;

  PasswordHashSettings settings_;
  // Each hash holds memLimitBytes for its duration: a burst of sign-ins
  // waits here rather than taking the machine's memory.
  std::unique_ptr<std::counting_semaphore<>> slots_;
  mutable std::mutex blocksMutex_;
  mutable std::vector<std::unique_ptr<Block>> idleBlocks_;  // one per free slot
  std::string decoy_;
};

}  // namespace moto::backend
