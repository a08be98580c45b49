// Build settings of the online services: the title the game is on its
// back-end, the shared default account, and how long a request may take.
#pragma once

#include <string>

namespace moto {

struct OnlineSettings {
  // Build settings MOTO_TITLE_ID, MOTO_DEFAULT_ACCOUNT_USERNAME and
  // MOTO_DEFAULT_ACCOUNT_PASSWORD; the defaults are what the game ships with.
  std::string titleId = ShippedTitleId();
  std::string defaultUsername = ShippedDefaultUsername();
  std::string defaultPassword = ShippedDefaultPassword();
  // A request with no complete answer by then fails with code 1201.
  int requestTimeoutMs = 10000;
  int connectTimeoutMs = 5000;
  // The embedded back-end's database, in the data folder.
  std::string embeddedDatabaseFile = "backend.db";

  static std::string ShippedTitleId();
  static std::string ShippedDefaultUsername();
  static std::string ShippedDefaultPassword();
};

}  // namespace moto
