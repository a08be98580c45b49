// libFuzzer target for the garage catalogue (assets/catalogue.json): any
// text either parses into full tables the garage can sell from, or fails
// with one line. A parsed catalogue never gives a bike or rider away below
// the first (free) one's price rule and never holds a tuning value outside
// the ranges the bike accepts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/Numbering.h"
#include "progress/Catalogue.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }

void CheckTables(const moto::Catalogue& c) {
  if (c.bikes.size() != std::size_t(moto::kBikeCount) || c.riders.size() != std::size_t(moto::kRiderCount))
    std::abort();
  for (const auto* table : {&c.bikes, &c.riders}) {
    for (std::size_t i = 0; i < table->size(); ++i) {
      const moto::CatalogueItem& item = (*table)[i];
      if (item.name.empty() || item.price < 0 || (i == 0 && item.price != 0)) std::abort();
      if (!item.tuning) continue;
      const moto::BikeTuningEntry& t = *item.tuning;
      if (!Finite(t.Engine) || !Finite(t.Direksiyon_Katsayisi) || !Finite(t.airRes)) std::abort();
      if (t.gearRatios.size() < 5 || t.gearRatios.size() > 6 || t.steering.size() < 2) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto catalogue = moto::Catalogue::Parse(text, &error);
  if (catalogue)
    CheckTables(*catalogue);
  else if (error.empty() || error.find('\n') != std::string::npos)
    std::abort();
  return 0;
}
