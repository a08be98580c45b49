#include "race/denemePause.h"

#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

denemePause::denemePause() {
  // Two quick retries reload at once before the level loader's interstitial.
  replayRestartCount = 2;
  Expose("restartGame", [this] { restartGame(); });
  Expose("levelSonuReplayLevel", [this] { levelSonuReplayLevel(); });
  Expose("toMainMenu", [this] { toMainMenu(); });
  Expose("levelToSingleRaceMenu", [this] { levelToSingleRaceMenu(); });
}

void denemePause::Start() {
  PauseMenu::Start();
  aSource = GetComponent<AudioSource>();
  if (!failPanel) failPanel = engine().FindIncludingInactive(objectnames::kFailPanel);
}

// The first restarts reload the scene at once; later ones ask the level
// loader, which shows an interstitial first.
void denemePause::Restart() {
  if (gameRestartSayac < replayRestartCount) {
    engine().scenes().LoadScene("lvl" + std::to_string(engine().prefs().GetInt(prefkeys::kSecilenLevel)));
  } else {
    engine().prefs().SetInt(prefkeys::kRace, 1);
    if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->raceControl = 1;
  }
  ++gameRestartSayac;
}

void denemePause::restartGame() {
  RestoreVolume();
  Restart();
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
}

void denemePause::levelSonuReplayLevel() {
  if (aSource) aSource->Stop();
  RestoreVolume();
  Restart();
  engine().time().timeScale = 1.0f;
  if (failPanel) failPanel->SetActive(false);
}

void denemePause::toMainMenu() {
  if (aSource) aSource->Stop();
  LeaveForMenu(false);
}

void denemePause::levelToSingleRaceMenu() {
  if (aSource) aSource->Stop();
  LeaveForMenu(true);
}

}  // namespace moto
