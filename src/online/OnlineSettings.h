// Build settings of the online services: how the back-end is reached, and
// the shared default account the game signs in with before the player has
// an account of their own.
#pragma once

#include <string>

#include "platform/online/BackendSettings.h"

namespace moto {

struct OnlineSettings : BackendSettings {
  // Build settings MOTO_DEFAULT_ACCOUNT_USERNAME and
  // MOTO_DEFAULT_ACCOUNT_PASSWORD; the defaults are what the game ships with.
  std::string defaultUsername = ShippedDefaultUsername();
  std::string defaultPassword = ShippedDefaultPassword();

  static std::string ShippedDefaultUsername();
  static std::string ShippedDefaultPassword();
};

}  // namespace moto
