// The pause menu and result buttons of the free-ride levels.
#pragma once

#include "race/PauseMenu.h"

namespace moto {

class Pause_freeride : public PauseMenu {
 public:
  Pause_freeride();
  void Start() override;

  void restartGame();
  void levelSonuReplayLevel();
  void toMainMenu();
  void levelToSingleRaceMenu();
};

}  // namespace moto
