#include "race/PauseMenu.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/LevelSceneLoad.h"

namespace moto {

PauseMenu::PauseMenu() {
  Expose("Pausebutton", [this] { Pausebutton(); });
  Expose("ResumeGame", [this] { ResumeGame(); });
}

void PauseMenu::Start() { soundselection = engine().prefs().GetInt(prefkeys::kSound); }

// Runs in real frames while paused too: time scale 0 stops only the game.
// A world held still without the pause panel is an interstitial's: the
// Escape that closes it is not a pause.
void PauseMenu::Update() {
  PauseOnFocusLoss();
  // "Pause" is the player's bound pause; Escape (the phone's back) always pauses.
  const Input& in = engine().input();
  if (!in.GetKeyDown(KeyCode::Escape) && !in.GetButtonDown("Pause")) return;
  const bool stopped = engine().time().timeScale == 0.0f;
  if (!pausePnl)
    stopped ? ResumeGame() : Pausebutton();
  else if (pausePnl->activeSelf())
    ResumeGame();
  else if (!stopped)
    Pausebutton();
}

// Another app in front, the phone's home button, the window left: the race
// pauses behind its panel (silent) and the preferences are written at once,
// since a phone may end a game in the background. Coming back finds the
// pause panel; riding on is the player's choice. A world already held
// still (paused, an interstitial) is left as it is.
void PauseMenu::PauseOnFocusLoss() {
  const bool focused = engine().screen().focused;
  if (!focused && wasFocused_ && engine().time().timeScale != 0.0f) {
    Pausebutton();
    engine().prefs().Save();
  }
  wasFocused_ = focused;
}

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
