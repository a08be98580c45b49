/*
 * Checks the --backend value by its text alone, without contacting the address.
 */
#include "platform/online/BackendOption.h"

namespace moto {

bool IsHttpAddress(const std::string& s) {
  const bool scheme = s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
  if (!scheme || s.size() <= s.find("://") + 3) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

std::string CheckBackendOption(const std::string& option) {
  if (option.empty() || option == "embedded" || IsHttpAddress(option)) return "";
  return "--backend needs 'embedded' or an http:// or https:// address, not '" + option + "'";
}

}  // namespace moto
