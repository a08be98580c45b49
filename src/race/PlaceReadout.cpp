/*
 * Ranks the player among the rivals by each tracker's last node and the time it was reached, and
 * rewrites the text only when the place changes.
 */
#include "race/PlaceReadout.h"

#include "bike/AiMotorv3.h"

namespace moto {

namespace {

// Node passed last and the race time it was reached at, as the board reads them.
struct Progress {
  int node = 0;
  float at = 0.0f;
};

Progress ProgressOf(const AiMotorv3& t) {
  // The tracker's index is one past the last node passed; at 0 there is none yet, so nothing may
  // be subtracted.
  if (t.currentPathObjv2 == 0) return {};
  const int node = t.currentPathObjv2 - 1;
  const auto k = static_cast<std::size_t>(node);
  return {node, k < t.zamanKayit.size() ? t.zamanKayit[k] : 0.0f};
}

}  // namespace

int PlaceReadout::PlaceOf(const AiMotorv3& me, const std::vector<Ref<AiMotorv3>>& others) {
  const Progress mine = ProgressOf(me);
  int place = 1;
  for (const Ref<AiMotorv3>& other : others) {
    if (!other) continue;
    const Progress p = ProgressOf(*other);
    // Riders level at node 0 do not lead each other, so they share place 1. For a player at node 5
    // since 31.2 s, one rival at node 6 and another at node 5 since 30.9 s make the place 3.
    if (p.node > mine.node || (p.node == mine.node && p.node > 0 && p.at < mine.at)) ++place;
  }
  return place;
}

void PlaceReadout::Start() {
  if (badge) badge->SetActive(!rivals.empty());
}

void PlaceReadout::Update() {
  if (!player || !placeTxt || rivals.empty()) return;
  const int place = PlaceOf(*player, rivals);
  if (place == shown_) return;
  shown_ = place;
  placeTxt->text = std::to_string(place) + "/" + std::to_string(rivals.size() + 1);
}

}  // namespace moto
