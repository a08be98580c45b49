// The platform's player profile: on a desktop, the account name of the
// user running the game.
#pragma once

#include <string>

namespace moto {

class PlayerProfile {
 public:
  // The login name of the current user; $USER when the system has no entry
  // for it; "" when neither is known.
  static std::string LocalUserName();
};

}  // namespace moto
