// The catalogue the game sells and races from: assets/catalogue.json when it
// reads whole, otherwise the copy built into the game (BuiltInCatalogue.h),
// said once in the log. Never empty, so no damaged file makes the garage
// free.
#pragma once

#include <string>

#include "progress/Catalogue.h"

namespace moto {

// Read on first use and kept; `path` defaults to the asset.
const Catalogue& GameCatalogue();
// The catalogue of `path`, or the built-in copy with one log line naming the
// fault; for tests and tools that bring their own file. Not kept.
Catalogue LoadCatalogueOrBuiltIn(const std::string& path);
// Forget the kept catalogue (tests that change the asset folder).
void ResetGameCatalogue();

}  // namespace moto
