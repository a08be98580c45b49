#include "race/PauseMenu.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/LevelSceneLoad.h"

namespace moto {

PauseMenu::PauseMenu() {
  Expose("Pausebutton", [this] { Pausebutton(); });
  Expose("ResumeGame", [this] { ResumeGame(); });
}

void PauseMenu::Start() { soundselection = engine().prefs().GetInt(prefkeys::kSound); }

void PauseMenu::RestoreVolume() {
  if (soundselection == 0) AudioListener::SetVolume(engine(), 1.0f);
}

void PauseMenu::Pausebutton() {
  if (pausePnl) pausePnl->SetActive(true);
  engine().time().timeScale = 0.0f;
  AudioListener::SetVolume(engine(), 0.0f);
}

// Resuming and every way out run at time scale 1, not the race's 1.2.
void PauseMenu::ResumeGame() {
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
  RestoreVolume();
}

void PauseMenu::LeaveForMenu(bool toLevelMenu) {
  RestoreVolume();
  if (toLevelMenu && playerPrefsDegerleri::control)
    playerPrefsDegerleri::control->levelfinishToSingleRaceMenu = true;
  engine().scenes().LoadScene(kMenuScenePath);
  engine().time().timeScale = 1.0f;
}

}  // namespace moto
