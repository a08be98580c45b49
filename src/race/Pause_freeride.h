// The pause menu and result buttons of the free-ride levels.
#pragma once

#include "race/PauseMenu.h"

namespace moto {

class Pause_freeride : public PauseMenu {
 public:
  // This scene's free-ride number: the ride restarted when "freeridelvl"
  // names none (a ride started straight from the command line).
  int sceneLevel = 0;

  Pause_freeride();
  void Start() override;

  void restartGame();
  void levelSonuReplayLevel();
  void toMainMenu();
  void levelToSingleRaceMenu();
  // The result panel's NEXT in a free ride: the next of the four free rides
  // (after the fourth, the first), loaded at once.
  void nextFreeRide();

  // The free ride after `level` (1-4, wrapping); 1 for anything else.
  static int NextFreeRide(int level);

 private:
  int RideLevel() const;  // "freeridelvl" when it names a free ride, else `sceneLevel`
  void LoadRide(int level);
};

}  // namespace moto
