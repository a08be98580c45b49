#include "race/Pause_freeride.h"

#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

Pause_freeride::Pause_freeride() {
  Expose("restartGame", [this] { restartGame(); });
  Expose("levelSonuReplayLevel", [this] { levelSonuReplayLevel(); });
  Expose("toMainMenu", [this] { toMainMenu(); });
  Expose("levelToSingleRaceMenu", [this] { levelToSingleRaceMenu(); });
}

void Pause_freeride::Start() {
  PauseMenu::Start();
  replayRestartCount = 0;
  gameRestartSayac = 0;
}

void Pause_freeride::restartGame() {
  RestoreVolume();
  engine().scenes().LoadScene("lvl_freeride" +
                              std::to_string(engine().prefs().GetInt(prefkeys::kFreerideLvl)));
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
}

// Only the career request: the loader the free-ride scene holds acts on it.
void Pause_freeride::levelSonuReplayLevel() {
  engine().prefs().SetInt(prefkeys::kRace, 1);
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->raceControl = 1;
  ++gameRestartSayac;
}

void Pause_freeride::toMainMenu() { LeaveForMenu(false); }
void Pause_freeride::levelToSingleRaceMenu() { LeaveForMenu(true); }

}  // namespace moto
