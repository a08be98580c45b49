/*
 * Supplies the stock promotional panels and a preset that takes waiting, chance and the close
 * button out of ad runs.
 */
#include "platform/ads/HouseAdSettings.h"

namespace moto {

// Builds a new list on each call, and initialises the creatives member, so the order here is the
// order of showing.
std::vector<HouseAdCreative> HouseAdSettings::DefaultCreatives() {
  using S = HouseAdCreative::Subject;
  return {
      {S::Bike,
       "NEW BIKES IN THE GARAGE",
       "More power, more air",
       {0.86f, 0.33f, 0.08f, 1},
       {1.0f, 0.84f, 0.18f, 1}},
      {S::Level,
       "TWENTY CAREER TRACKS",
       "Earn all five stars on every level",
       {0.12f, 0.38f, 0.72f, 1},
       {0.98f, 0.62f, 0.12f, 1}},
      {S::Bike,
       "RIDE THE FASTEST BIKE",
       "Buy it with the coins you win",
       {0.1f, 0.5f, 0.3f, 1},
       {0.95f, 0.95f, 0.3f, 1}},
      {S::Level,
       "FREE RIDE IS OPEN",
       "Four tracks, no rivals, your own pace",
       {0.45f, 0.16f, 0.55f, 1},
       {0.3f, 0.9f, 0.85f, 1}},
  };
}

HouseAdSettings HouseAdSettings::Headless() {
  // Starts from the member defaults, so the creatives and the reward stay as they are.
  HouseAdSettings s;
  s.loadSeconds = 0.0f;
  s.closeDelaySeconds = 0.0f;
  s.videoSeconds = 0.0f;
  // Scripted runs must not hinge on the seed: every load fills unless a
  // test asks for failures.
  s.fillRate = 1.0f;
  s.autoClose = true;
  return s;
}

}  // namespace moto
