// Catalogue tuning onto BikeTuning: what the entry leaves out keeps its default.
#include "bike/CatalogueTuning.h"

namespace moto {

namespace {
// A missing key leaves the field at the value it already holds, so the defaults in BikeTuning need
// no copy here.
void Extra(const BikeTuningEntry& e, const char* key, float& field) {
  if (const auto it = e.extras.find(key); it != e.extras.end()) field = it->second;
}
}  // namespace

BikeTuning TuningFromCatalogue(const CatalogueItem& bike) {
  BikeTuning t;
  if (bike.model) t.model = *bike.model;
  // The model is copied before this return, so an entry without tuning still gets its own look on
  // default handling.
  if (!bike.tuning) return t;
  const BikeTuningEntry& e = *bike.tuning;
  t.Engine = e.Engine;
  t.Direksiyon_Katsayisi = e.Direksiyon_Katsayisi;
  t.airRes = e.airRes;
  t.GearRatio = e.gearRatios;
  // The default keys must go first, or the entry's points would be appended to them.
  t.wheelbarRestrictCurve.keys.clear();
  for (const auto& [kmh, degrees] : e.steering) t.wheelbarRestrictCurve.keys.push_back({kmh, degrees});
  Extra(e, "wheelRadius", t.wheelRadius);
  Extra(e, "mass", t.mass);
  Extra(e, "spring", t.spring);
  Extra(e, "damper", t.damper);
  Extra(e, "suspensionDistance", t.suspensionDistance);
  Extra(e, "forwardExtremum", t.grip.forwardExtremum);
  Extra(e, "sidewaysExtremum", t.grip.sidewaysExtremum);
  Extra(e, "comZ", t.comZ);
  Extra(e, "zShift", t.zShift);
  // A colour without exactly three channels is ignored, keeping the default.
  if (e.body.size() == 3) t.body = Color{e.body[0], e.body[1], e.body[2], 1.0f};
  return t;
}

}  // namespace moto
