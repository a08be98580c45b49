/*
 * Supplies the colours and helmet design that the rider's meshes are painted with. A built-in
 * table is the base, and a catalogue entry is laid over it: its name always, its colours and
 * design only when it carries a look. Results are copies, so changing one leaves the table alone.
 */
#include "rider/RiderLook.h"

#include "progress/Catalogue.h"

namespace moto {

namespace {
Color C(float r, float g, float b) { return Color{r, g, b, 1.0f}; }
}  // namespace

RiderLook RiderLook::Default(int rider) {
  // Rows are filled by position, so they must keep RiderLook's field order; swapping two colours
  // there would still compile.
  static const RiderLook kRiders[8] = {
      {"Red", C(0.85f, 0.1f, 0.1f), C(1, 1, 1), C(0.15f, 0.15f, 0.18f), C(0.92f, 0.92f, 0.92f),
       C(0.1f, 0.1f, 0.1f), C(1, 1, 1), C(0.85f, 0.1f, 0.1f), C(0.95f, 0.6f, 0.1f),
       HelmetDesign::CentreStripe},
      {"Blue", C(0.1f, 0.3f, 0.85f), C(1, 0.85f, 0.1f), C(0.1f, 0.15f, 0.4f), C(0.1f, 0.1f, 0.12f),
       C(1, 0.85f, 0.1f), C(0.1f, 0.3f, 0.85f), C(1, 0.85f, 0.1f), C(0.3f, 0.7f, 1),
       HelmetDesign::TwinStripes},
      {"Lime", C(0.55f, 0.85f, 0.1f), C(0.1f, 0.1f, 0.1f), C(0.1f, 0.1f, 0.1f), C(0.55f, 0.85f, 0.1f),
       C(0.1f, 0.1f, 0.1f), C(0.1f, 0.1f, 0.1f), C(0.55f, 0.85f, 0.1f), C(0.9f, 0.9f, 0.2f),
       HelmetDesign::SideBands},
      {"Orange", C(1, 0.45f, 0.05f), C(0.1f, 0.1f, 0.15f), C(0.1f, 0.1f, 0.15f), C(1, 0.45f, 0.05f),
       C(1, 0.45f, 0.05f), C(1, 0.45f, 0.05f), C(0.1f, 0.1f, 0.15f), C(0.2f, 0.2f, 0.25f),
       HelmetDesign::Crown},
      {"Black", C(0.12f, 0.12f, 0.14f), C(0.9f, 0.1f, 0.1f), C(0.12f, 0.12f, 0.14f), C(0.12f, 0.12f, 0.14f),
       C(0.9f, 0.1f, 0.1f), C(0.12f, 0.12f, 0.14f), C(0.9f, 0.1f, 0.1f), C(0.8f, 0.1f, 0.1f),
       HelmetDesign::TwinStripes},
      {"White", C(0.95f, 0.95f, 0.95f), C(0.1f, 0.5f, 0.9f), C(0.95f, 0.95f, 0.95f), C(0.95f, 0.95f, 0.95f),
       C(0.1f, 0.5f, 0.9f), C(0.95f, 0.95f, 0.95f), C(0.1f, 0.5f, 0.9f), C(0.6f, 0.8f, 1),
       HelmetDesign::CentreStripe},
      {"Purple", C(0.5f, 0.15f, 0.75f), C(0.2f, 0.9f, 0.8f), C(0.2f, 0.1f, 0.3f), C(0.2f, 0.9f, 0.8f),
       C(0.5f, 0.15f, 0.75f), C(0.2f, 0.9f, 0.8f), C(0.5f, 0.15f, 0.75f), C(0.9f, 0.3f, 0.9f),
       HelmetDesign::SideBands},
      {"Gold", C(0.95f, 0.75f, 0.15f), C(0.1f, 0.1f, 0.1f), C(0.1f, 0.1f, 0.1f), C(0.95f, 0.75f, 0.15f),
       C(0.1f, 0.1f, 0.1f), C(0.95f, 0.75f, 0.15f), C(0.1f, 0.1f, 0.1f), C(0.95f, 0.4f, 0.1f),
       HelmetDesign::Crown},
  };
  // % keeps the dividend's sign, so adding 8 and wrapping again brings negatives into range: -1
  // stays -1, becomes 7, stays 7; 9 becomes 1, 9, then 1.
  return kRiders[((rider % 8) + 8) % 8];
}

RiderLook RiderLook::FromCatalogue(const CatalogueItem& item, int index) {
  RiderLook r = Default(index);
  r.name = item.name;
  if (const auto& l = item.look) {
    r.jersey = l->jersey;
    r.jerseyTrim = l->jerseyTrim;
    r.pants = l->pants;
    r.boots = l->boots;
    r.gloves = l->gloves;
    r.helmet = l->helmet;
    r.helmetAccent = l->helmetAccent;
    r.goggles = l->goggles;
    // Taken as is: a number outside 0 to 3 matches no case in Helmet's switch, which then adds no
    // design pieces.
    r.design = static_cast<HelmetDesign>(l->helmetDesign);
  }
  return r;
}

}  // namespace moto
