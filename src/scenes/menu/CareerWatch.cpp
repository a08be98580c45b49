/*
 * Shows the WATCH button for a level with a best run in the replay store, and plays that run when
 * pressed.
 */
#include "scenes/menu/CareerWatch.h"

#include <string>

#include "menu/singleMenu_yonetim.h"
#include "platform/core/Engine.h"
#include "race/WatchMode.h"
#include "replay/ReplaySystem.h"

namespace moto {

namespace {
std::string CareerScene(int level) { return "lvl" + std::to_string(level); }
}  // namespace

CareerWatch::CareerWatch() {
  Expose("WatchBest", [this] { WatchBest(); });
}

// The store is asked once per level pressed, not every frame.
void CareerWatch::Update() {
  const int n = menu ? menu->levelnumber : 0;
  if (n == shownLevel_) return;
  shownLevel_ = n;
  const std::optional<replay::ReplayStore> store = replay::ReplaySystem::Of(engine()).store();
  // The order matters: the store is used only once the level is in range and the store is known to
  // exist.
  const bool kept = n >= 1 && n <= 20 && store && store->Best(CareerScene(n)).has_value();
  if (button) button->SetActive(kept);
}

bool CareerWatch::WatchBest() {
  const int n = menu ? menu->levelnumber : 0;
  const std::optional<replay::ReplayStore> store = replay::ReplaySystem::Of(engine()).store();
  if (n < 1 || n > 20 || !store) return false;
  // Looked up again on the press, because Update keeps only whether a run exists, not the run
  // itself.
  std::optional<replay::Replay> best = store->Best(CareerScene(n));
  return best && WatchRun(engine(), std::move(*best));
}

}  // namespace moto
