// The bike panel's stat bars: speed, acceleration, grip and weight of the
// bike being looked at, each a bar filled to its share of the garage's
// range (the catalogue's slowest bike shows a short bar, the fastest a full
// one), so two bikes compare at a glance.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace moto {

struct BikeStats {
  float speed = 0.0f;         // top-speed rating: engine rating over air resistance
  float acceleration = 0.0f;  // engine rating per kilogram
  float grip = 0.0f;          // the tyres' forward friction peak
  float weight = 0.0f;        // kg
};

class GarageStats : public Behaviour {
 public:
  std::vector<BikeStats> bikes;            // in bike-index order
  std::array<Ref<RectTransform>, 4> bars;  // speed, acceleration, grip, weight; full width = best
  float fullWidth = 360.0f;                // canvas units of a full bar

  void Update() override;

  // Each stat of each bike as a share 0.25-1 of the garage's range (a bike
  // at the bottom still shows a stub; all equal: all full).
  static std::vector<std::array<float, 4>> Shares(const std::vector<BikeStats>& bikes);

 private:
  int shown_ = -1;  // the bike the bars show
};

}  // namespace moto
