// The pause menu and result buttons of the free-ride levels.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class Pause_freeride : public Behaviour {
 public:
  Ref<GameObject> pausePnl;
  int replayRestartCount = 0;
  int gameRestartSayac = 0;
  int soundselection = 0;  // "sound" at set-up: 0 = on

  Pause_freeride();
  void Start() override;

  void Pausebutton();
  void ResumeGame();
  void restartGame();
  void levelSonuReplayLevel();
  void toMainMenu();
  void levelToSingleRaceMenu();

 private:
  void RestoreVolume();
};

}  // namespace moto
