/*
 * Looks up the real user id in the system's user database, then falls back to the environment.
 */
#include "platform/online/PlayerProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace moto {

std::string PlayerProfile::LocalUserName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // A missing entry also returns 0, with found left null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

}  // namespace moto
