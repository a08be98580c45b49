// Random identifiers and sign-in tickets. A ticket is 256 random bits shown
// to the client once; the store keeps only its SHA-256, so a leaked
// database signs nobody in.
#pragma once

#include <string>
#include <string_view>

namespace moto::backend {

class SecretTokens {
 public:
  // 64 lower-case hex digits.
  static std::string NewTicket();
  // 16 upper-case hex digits (64 random bits).
  static std::string NewPlayerId();
  // SHA-256 of the ticket, hex.
  static std::string HashTicket(std::string_view ticket);
};

}  // namespace moto::backend
