/*
 * Restarts a free ride, moves on to the next one or leaves for the menu, with each action exposed
 * by name in the constructor. Restart, replay and next all end in LoadRide, with the number
 * derived from RideLevel; both ways out go through the base class's LeaveForMenu.
 */
#include "race/Pause_freeride.h"

#include "common/Numbering.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

Pause_freeride::Pause_freeride() {
  Expose("restartGame", [this] { restartGame(); });
  Expose("levelSonuReplayLevel", [this] { levelSonuReplayLevel(); });
  Expose("toMainMenu", [this] { toMainMenu(); });
  Expose("levelToSingleRaceMenu", [this] { levelToSingleRaceMenu(); });
  Expose("nextFreeRide", [this] { nextFreeRide(); });
}

int Pause_freeride::NextFreeRide(int level) {
  return level >= 1 && level < kFreeRideLevelCount ? level + 1 : 1;
}

int Pause_freeride::RideLevel() const {
  const int stored = engine().prefs().GetInt(prefkeys::kFreerideLvl);
  return stored >= 1 && stored <= kFreeRideLevelCount ? stored : sceneLevel;
}

void Pause_freeride::LoadRide(int level) {
  RestoreVolume();
  engine().scenes().LoadScene("lvl_freeride" + std::to_string(level));
  // A pause leaves the time scale at 0, and without this the new ride would stand still.
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
}

void Pause_freeride::Start() {
  // The base Start reads the sound setting that RestoreVolume later depends on.
  PauseMenu::Start();
  replayRestartCount = 0;
  gameRestartSayac = 0;
}

void Pause_freeride::restartGame() { LoadRide(RideLevel()); }

// The result panel's REPLAY and the fail panel's RETRY ride this free ride
// again: the career request would load a career level (or none) instead.
void Pause_freeride::levelSonuReplayLevel() {
  ++gameRestartSayac;
  restartGame();
}

void Pause_freeride::toMainMenu() { LeaveForMenu(false); }
void Pause_freeride::levelToSingleRaceMenu() { LeaveForMenu(true); }

void Pause_freeride::nextFreeRide() {
  const int next = NextFreeRide(RideLevel());
  // Stored before the load, so a restart in the next scene repeats that ride; from ride 4 this
  // stores 1.
  engine().prefs().SetInt(prefkeys::kFreerideLvl, next);
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->freerideSecilenLevel = next;
  LoadRide(next);
}

}  // namespace moto
