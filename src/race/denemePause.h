// The pause menu of career and quick races, and the buttons of the fail and
// result panels: pause, resume, restart, replay, back to a menu.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class denemePause : public Behaviour {
 public:
  Ref<AudioSource> aSource;
  Ref<GameObject> pausePnl;
  Ref<GameObject> failPanel;  // "FailPanel", found at set-up
  // Restarts that reload the scene at once; later ones go through the level
  // loader (and its interstitial). Two quick retries before an ad.
  int replayRestartCount = 2;
  int gameRestartSayac = 0;
  int soundselection = 0;  // "sound" at set-up: 0 = on

  denemePause();
  void Start() override;

  void Pausebutton();
  void ResumeGame();
  void restartGame();
  void levelSonuReplayLevel();
  void toMainMenu();
  void levelToSingleRaceMenu();

 private:
  void RestoreVolume();
  void Restart();
};

}  // namespace moto
