/*
 * Hands out the account defaults that the build supplies as two macros.
 */
#include "online/OnlineSettings.h"

namespace moto {

std::string OnlineSettings::ShippedDefaultUsername() { return MOTO_DEFAULT_ACCOUNT_USERNAME; }
std::string OnlineSettings::ShippedDefaultPassword() { return MOTO_DEFAULT_ACCOUNT_PASSWORD; }

}  // namespace moto
