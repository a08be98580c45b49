/*
 * Wraps the build's title macro in an ordinary function.
 */
#include "backend/core/ShippedTitle.h"

namespace moto::backend {

// The macro must convert implicitly to std::string.
std::string ShippedTitleId() { return MOTO_TITLE_ID; }

}  // namespace moto::backend
