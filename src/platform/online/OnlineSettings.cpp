/*
 * Supplies the default title and account: the title from the back-end core, the name and password
 * from build macros.
 */
#include "platform/online/OnlineSettings.h"

#include "backend/core/ShippedTitle.h"

namespace moto {

std::string OnlineSettings::ShippedTitleId() { return backend::ShippedTitleId(); }
std::string OnlineSettings::ShippedDefaultUsername() { return MOTO_DEFAULT_ACCOUNT_USERNAME; }
std::string OnlineSettings::ShippedDefaultPassword() { return MOTO_DEFAULT_ACCOUNT_PASSWORD; }

}  // namespace moto
