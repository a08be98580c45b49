/*
 * Fetches the default title id from the back-end's own code.
 */
#include "platform/online/BackendSettings.h"

#include "backend/core/ShippedTitle.h"

namespace moto {

std::string BackendSettings::ShippedTitleId() { return backend::ShippedTitleId(); }

}  // namespace moto
