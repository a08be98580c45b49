/*
 * Scales each stat between the lowest and highest value found in the bike list and turns the
 * shares into bar widths, redrawing only when the browsed index changes.
 */
#include "menu/garage/GarageStats.h"

#include <algorithm>

#include "progress/playerPrefsDegerleri.h"

namespace moto {

std::vector<std::array<float, 4>> GarageStats::Shares(const std::vector<BikeStats>& bikes) {
  std::vector<std::array<float, 4>> out(bikes.size());
  auto of = [](const BikeStats& b, int k) {
    const float v[] = {b.speed, b.acceleration, b.grip, b.weight};
    return v[k];
  };
  for (int k = 0; k < 4; ++k) {
    float lo = 0.0f, hi = 0.0f;
    for (std::size_t i = 0; i < bikes.size(); ++i) {
      lo = i == 0 ? of(bikes[i], k) : std::min(lo, of(bikes[i], k));
      hi = i == 0 ? of(bikes[i], k) : std::max(hi, of(bikes[i], k));
    }
    // For speeds 100, 150 and 200 the middle bike gets 0.25 + 0.75 * 50 / 100 = 0.625. With hi
    // equal to lo the division by zero is avoided.
    for (std::size_t i = 0; i < bikes.size(); ++i)
      out[i][static_cast<std::size_t>(k)] =
          hi > lo ? 0.25f + 0.75f * (of(bikes[i], k) - lo) / (hi - lo) : 1.0f;
  }
  return out;
}

void GarageStats::Update() {
  if (!playerPrefsDegerleri::control || bikes.empty()) return;
  const int index = std::clamp(playerPrefsDegerleri::control->motorIndexMenu, 0, int(bikes.size()) - 1);
  if (index == shown_) return;
  shown_ = index;
  const std::array<float, 4> share = Shares(bikes)[static_cast<std::size_t>(index)];
  for (std::size_t k = 0; k < bars.size(); ++k) {
    if (!bars[k]) continue;
    Vec2 size = bars[k]->sizeDelta;
    // A share of 0.625 of the default 360 gives a width of 225; the height is kept.
    size.x = fullWidth * share[k];
    bars[k]->sizeDelta = size;
  }
}

}  // namespace moto
