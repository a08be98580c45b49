// The garage catalogue in assets/catalogue.json: the bikes and riders with
// their names and prices (index 0 is the free default). Further sections and
// further keys of an entry are left for their own readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/MathTypes.h"

namespace moto {

// A rider's kit ("look" of a rider entry): colours as "#rrggbb".
struct CatalogueRiderLook {
  Color jersey, jerseyTrim, pants, boots, gloves, helmet, helmetAccent, goggles;
  int helmetDesign = 0;  // 0 centre stripe, 1 twin stripes, 2 side bands, 3 crown
};

// A bike's engine sound ("sound" of a bike entry), the seven tuning values
// of its sound component.
struct CatalogueBikeSound {
  float highRpmVolume = 0.8f, highRpmVolumeOffsett = 0.0f, highRpmPitch = 0.12f, highRpmPitchOffset = 0.5f;
  float idleVolume = 1.0f, idlePitchOffset = 0.6f, skidVolume = 0.6f;
};

struct CatalogueItem {
  std::string name;
  int price = 0;                            // coins
  std::optional<CatalogueRiderLook> look;   // riders only, when given
  std::optional<CatalogueBikeSound> sound;  // bikes only, when given
};

struct Catalogue {
  std::vector<CatalogueItem> bikes;   // kBikeCount entries
  std::vector<CatalogueItem> riders;  // kRiderCount entries

  // nullopt with *error set to one line naming the fault and where it is
  // ("catalogue: bikes[3].price must be a whole number 0 or more").
  static std::optional<Catalogue> Parse(std::string_view text, std::string* error);
  static std::optional<Catalogue> Load(const std::string& path, std::string* error);
};

// assets/<name>: from $MOTO_ASSETS_DIR when set, else the source tree's assets.
std::string AssetPath(std::string_view name);
inline constexpr const char* kCatalogueAsset = "catalogue.json";

}  // namespace moto
