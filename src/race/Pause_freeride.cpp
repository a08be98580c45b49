#include "race/Pause_freeride.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

using namespace prefkeys;

namespace {
constexpr const char* kMenuScene = "leveller_son/menu1";
}

Pause_freeride::Pause_freeride() {
  Expose("Pausebutton", [this] { Pausebutton(); });
  Expose("ResumeGame", [this] { ResumeGame(); });
  Expose("restartGame", [this] { restartGame(); });
  Expose("levelSonuReplayLevel", [this] { levelSonuReplayLevel(); });
  Expose("toMainMenu", [this] { toMainMenu(); });
  Expose("levelToSingleRaceMenu", [this] { levelToSingleRaceMenu(); });
}

void Pause_freeride::Start() {
  replayRestartCount = 0;
  gameRestartSayac = 0;
  soundselection = engine().prefs().GetInt(kSound);
}

void Pause_freeride::RestoreVolume() {
  if (soundselection == 0) AudioListener::SetVolume(engine(), 1.0f);
}

void Pause_freeride::Pausebutton() {
  if (pausePnl) pausePnl->SetActive(true);
  engine().time().timeScale = 0.0f;
  AudioListener::SetVolume(engine(), 0.0f);
}

void Pause_freeride::ResumeGame() {
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
  RestoreVolume();
}

void Pause_freeride::restartGame() {
  RestoreVolume();
  engine().scenes().LoadScene("lvl_freeride" + std::to_string(engine().prefs().GetInt(kFreerideLvl)));
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
}

// Only the career request: the loader the free-ride scene holds acts on it.
void Pause_freeride::levelSonuReplayLevel() {
  engine().prefs().SetInt(kRace, 1);
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->raceControl = 1;
  ++gameRestartSayac;
}

void Pause_freeride::toMainMenu() {
  RestoreVolume();
  engine().time().timeScale = 1.0f;
  engine().scenes().LoadScene(kMenuScene);
}

void Pause_freeride::levelToSingleRaceMenu() {
  RestoreVolume();
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->levelfinishToSingleRaceMenu = true;
  engine().scenes().LoadScene(kMenuScene);
  engine().time().timeScale = 1.0f;
}

}  // namespace moto
