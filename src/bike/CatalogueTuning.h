// A garage bike's tuning from the catalogue entry, over the bike defaults.
#pragma once
#include "bike/BikeTuning.h"
#include "progress/Catalogue.h"

namespace moto {

BikeTuning TuningFromCatalogue(const CatalogueItem& bike);

}  // namespace moto
