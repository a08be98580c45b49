/*
 * Fills the career card's best time and star times for the level the menu points at. Update
 * rewrites the texts only when the level or the best differs from what it last showed, and keeps
 * each level's star times once worked out.
 */
#include "scenes/menu/CareerLevelTimes.h"

#include <algorithm>
#include <cmath>

#include "common/TimeText.h"
#include "menu/singleMenu_yonetim.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/denemeFinishv2.h"
#include "scenes/level/LevelSource.h"

namespace moto {

namespace {

// Rounds up before splitting, so that 59.5 carries over to "1:00" and 72.2 becomes 73, "1:13";
// negative times count as zero.
std::string MinutesSeconds(float t) {
  const int s = static_cast<int>(std::ceil(std::max(t, 0.0f)));
  const int sec = s % 60;
  return std::to_string(s / 60) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}

}  // namespace

std::string CareerLevelTimes::StarsLine(const std::array<float, 4>& times) {
  // times[3] earns five stars, times[2] four, times[1] three, times[0] two.
  std::string out;
  for (int stars = 5; stars >= 2; --stars) {
    if (!out.empty()) out += "  ";
    out +=
        "\u2605" + std::to_string(stars) + " " + MinutesSeconds(times[static_cast<std::size_t>(stars - 2)]);
  }
  return out;
}

void CareerLevelTimes::Update() {
  if (!menu) return;
  const int n = menu->levelnumber;
  // Any other number would index outside the 20-entry arrays; the texts are left as they are.
  if (n < 1 || n > 20) return;
  const playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  const float best = store ? store->levelBestTimes[static_cast<std::size_t>(n - 1)] : 0.0f;
  // Exact comparison is enough, as shownBest_ is a copy of the stored value. shownLevel_ starts at
  // 0, which no valid level matches, so the first one always fills the card.
  if (n == shownLevel_ && best == shownBest_) return;
  shownLevel_ = n;
  shownBest_ = best;
  if (bestTxt) bestTxt->text = best > 0.0f ? "Your best " + FormatRaceTime(best) : "No best time yet";
  const auto at = static_cast<std::size_t>(n - 1);
  if (!starTimesKnown[at]) {
    const LevelLoadResult level = LevelForScene({LevelKind::Career, n});
    starTimes[at] = denemeFinishv2::StarTimes(n, level.level ? level.level->minCoinTime : 0.0f,
                                              level.level ? level.level->maxCoinTime : 0.0f);
    starTimesKnown[at] = true;
  }
  if (starsTxt) starsTxt->text = StarsLine(starTimes[at]);
}

}  // namespace moto
