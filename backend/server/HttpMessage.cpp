/*
 * Finds a request header by name, ignoring letter case as HTTP requires.
 */
#include "backend/server/HttpMessage.h"

namespace moto::backend {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds ASCII only, independent of locale; other bytes must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  // The first match wins when a name repeats; an absent header reads the same as an empty one.
  for (const auto& [key, value] : headers)
    if (SameLetters(key, name)) return value;
  return {};
}

}  // namespace moto::backend
