/*
 * Draws random bytes from libsodium for tickets and player ids, and hashes tickets with SHA-256,
 * giving all three results as hex text.
 */
#include "backend/core/SecretTokens.h"

#include <sodium.h>

#include <cctype>
#include <stdexcept>

namespace moto::backend {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a terminating NUL, hence the extra byte that pop_back drops: 32
  // bytes need 65 characters and leave 64.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}

void EnsureSodium() {
  // sodium_init returns 1 when the library is already running, so calling this repeatedly is fine.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

}  // namespace

std::string SecretTokens::NewTicket() {
  EnsureSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  std::string out = Hex(bytes, sizeof bytes);
  sodium_memzero(bytes, sizeof bytes);
  return out;
}

std::string SecretTokens::NewPlayerId() {
  EnsureSodium();
  unsigned char bytes[8];
  randombytes_buf(bytes, sizeof bytes);
  std::string out = Hex(bytes, sizeof bytes);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string SecretTokens::HashTicket(std::string_view ticket) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size());
  return Hex(digest, sizeof digest);
}

}  // namespace moto::backend
