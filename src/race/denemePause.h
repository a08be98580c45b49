// The pause menu of career and quick races, and the buttons of the fail and
// result panels: pause, resume, restart, replay, back to a menu.
#pragma once

#include "platform/audio/AudioSource.h"
#include "race/PauseMenu.h"

namespace moto {

class denemePause : public PauseMenu {
 public:
  Ref<AudioSource> aSource;
  Ref<GameObject> failPanel;  // "FailPanel", found at set-up

  denemePause();
  void Start() override;

  void restartGame();
  void levelSonuReplayLevel();
  void toMainMenu();
  void levelToSingleRaceMenu();

 private:
  void Restart();
};

}  // namespace moto
