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

// The result panel's REPLAY and the fail panel's RETRY ride this free ride
// again: the career request would load a career level (or none) instead.
void Pause_freeride::levelSonuReplayLevel() {
  ++gameRestartSayac;
  restartGame();
}

void Pause_freeride::toMainMenu() { LeaveForMenu(false); }
void Pause_freeride::levelToSingleRaceMenu() { LeaveForMenu(true); }

}  // namespace moto
