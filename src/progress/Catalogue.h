// The garage catalogue in assets/catalogue.json: the bikes and riders with
// their names and prices (index 0 is the free default), and each bike's
// tuning. Further sections and further keys of an entry are left for their
// own readers.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Assets.h"

namespace moto {

// How a bike of the garage rides ("tuning" of a bike entry), as the file
// gives it: the engine rating, steering coefficient and air resistance of
// the bike component, its gear ratios (five or six, lowest gear first), its
// steering limit against speed, and optional set-up values by name (see
// kTuningExtras). The bike's defaults, units and meaning are its settings
// struct's (bike/BikeTuning.h); an entry holds only what the file says.
struct BikeTuningEntry {
  float Engine = 0.0f;  // these three are required: an entry without them is refused
  float Direksiyon_Katsayisi = 0.0f;
  float airRes = 0.0f;
  std::vector<float> gearRatios;
  std::vector<std::pair<float, float>> steering;  // (km/h, degrees), speeds increasing
  std::map<std::string, float, std::less<>> extras;
  std::vector<float> body;  // r, g, b in 0..1, or empty
};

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

// How a bike is drawn ("model" of a bike entry): each part's shape by its
// name in the lists below (stored as the index), the engine's size against
// the common one and each wheel's radius as drawn. Only the picture: the
// wheels' physics keeps the tuning's radius.
inline constexpr std::array<std::string_view, 3> kBikeTanks{"slim", "round", "big"};
inline constexpr std::array<std::string_view, 3> kBikePlates{"oval", "square", "shield"};
inline constexpr std::array<std::string_view, 3> kBikeExhausts{"low", "high", "twin"};
inline constexpr std::array<std::string_view, 3> kBikeFrames{"cradle", "perimeter", "trellis"};
inline constexpr std::array<std::string_view, 2> kBikeForks{"conventional", "upsideDown"};
struct CatalogueBikeModel {
  int tank = 1, plate = 0, exhaust = 1, frame = 0, fork = 0;
  float engineSize = 1.0f;                      // 0.7..1.4
  float frontWheel = 0.33f, rearWheel = 0.33f;  // m, 0.26..0.40
  Color plateColour{0.95f, 0.95f, 0.95f, 1.0f};
};

struct CatalogueItem {
  std::string name;
  int price = 0;                            // coins
  std::optional<BikeTuningEntry> tuning;    // bikes only; absent: the bike's defaults
  std::optional<CatalogueRiderLook> look;   // riders only, when given
  std::optional<CatalogueBikeSound> sound;  // bikes only, when given
  std::optional<CatalogueBikeModel> model;  // bikes only, when given
};

// Optional tuning values and their allowed ranges: wheelRadius (m), mass
// (kg), spring (N/m), damper (N*s/m), suspensionDistance (m),
// forwardExtremum, sidewaysExtremum (friction peak), comZ, zShift (m).
struct TuningExtraRange {
  const char* key;
  float min, max;
};
inline constexpr TuningExtraRange kTuningExtras[] = {
    {"wheelRadius", 0.2f, 0.5f},
    {"mass", 80.0f, 600.0f},
    {"spring", 5000.0f, 200000.0f},
    {"damper", 100.0f, 30000.0f},
    {"suspensionDistance", 0.05f, 0.5f},
    {"forwardExtremum", 0.2f, 3.0f},
    {"sidewaysExtremum", 0.2f, 3.0f},
    {"comZ", -0.6f, 0.6f},
    {"zShift", -0.6f, 0.6f},
};

struct Catalogue {
  std::vector<CatalogueItem> bikes;   // kBikeCount entries
  std::vector<CatalogueItem> riders;  // kRiderCount entries

  // nullopt with *error set to one line naming the fault and where it is
  // ("catalogue: bikes[3].price must be a whole number 0 or more").
  static std::optional<Catalogue> Parse(std::string_view text, std::string* error);
  static std::optional<Catalogue> Load(const std::string& path, std::string* error);
};

inline constexpr const char* kCatalogueAsset = "catalogue.json";

}  // namespace moto
