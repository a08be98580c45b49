#include "race/denemePause.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

using namespace prefkeys;

namespace {
constexpr const char* kMenuScene = "leveller_son/menu1";
}

denemePause::denemePause() {
  Expose("Pausebutton", [this] { Pausebutton(); });
  Expose("ResumeGame", [this] { ResumeGame(); });
  Expose("restartGame", [this] { restartGame(); });
  Expose("levelSonuReplayLevel", [this] { levelSonuReplayLevel(); });
  Expose("toMainMenu", [this] { toMainMenu(); });
  Expose("levelToSingleRaceMenu", [this] { levelToSingleRaceMenu(); });
}

void denemePause::Start() {
  aSource = GetComponent<AudioSource>();
  failPanel = engine().FindIncludingInactive("FailPanel");
  soundselection = engine().prefs().GetInt(kSound);
}

void denemePause::RestoreVolume() {
  if (soundselection == 0) AudioListener::SetVolume(engine(), 1.0f);
}

void denemePause::Pausebutton() {
  if (pausePnl) pausePnl->SetActive(true);
  engine().time().timeScale = 0.0f;
  AudioListener::SetVolume(engine(), 0.0f);
}

void denemePause::ResumeGame() {
  engine().time().timeScale = 1.0f;
  if (pausePnl) pausePnl->SetActive(false);
  RestoreVolume();
}

// The first restarts reload the scene at once; later ones ask the level
// loader, which shows an interstitial first.
void denemePause::Restart() {
  if (gameRestartSayac < replayRestartCount) {
    engine().scenes().LoadScene("lvl" + std::to_string(engine().prefs().GetInt(kSecilenLevel)));
  } else {
    engine().prefs().SetInt(kRace, 1);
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
  RestoreVolume();
  if (aSource) aSource->Stop();
  engine().scenes().LoadScene(kMenuScene);
  engine().time().timeScale = 1.0f;
}

void denemePause::levelToSingleRaceMenu() {
  if (aSource) aSource->Stop();
  RestoreVolume();
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->levelfinishToSingleRaceMenu = true;
  engine().scenes().LoadScene(kMenuScene);
  engine().time().timeScale = 1.0f;
}

}  // namespace moto
