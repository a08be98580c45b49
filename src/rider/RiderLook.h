// How one of the eight riders looks: kit colours and the helmet's design.
// The catalogue fills these; RiderLook::Default gives the built-in eight.
#pragma once

#include <string>

#include "common/MathTypes.h"

namespace moto {

struct CatalogueItem;

enum class HelmetDesign { CentreStripe = 0, TwinStripes = 1, SideBands = 2, Crown = 3 };
inline constexpr int kHelmetDesignCount = 4;

struct RiderLook {
  std::string name = "Rider";
  Color jersey{0.85f, 0.1f, 0.1f, 1};
  Color jerseyTrim{1, 1, 1, 1};
  Color pants{0.15f, 0.15f, 0.18f, 1};
  Color boots{0.92f, 0.92f, 0.92f, 1};
  Color gloves{0.1f, 0.1f, 0.1f, 1};
  Color helmet{1, 1, 1, 1};
  Color helmetAccent{0.85f, 0.1f, 0.1f, 1};
  Color goggles{0.95f, 0.6f, 0.1f, 1};  // lens tint
  HelmetDesign design = HelmetDesign::CentreStripe;

  // Rider 0..7 of the garage; other numbers wrap.
  static RiderLook Default(int rider);
  // The catalogue's rider entry: its name and, when it has one, its look;
  // without one the built-in look of rider `index`.
  static RiderLook FromCatalogue(const CatalogueItem& item, int index);
};

}  // namespace moto
