// What both pause menus share: the pause panel, pausing and resuming (by its
// button, or by Escape on the keyboard and Start on a controller), and the
// volume coming back on the way out only when sound was on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class PauseMenu : public Behaviour {
 public:
  Ref<GameObject> pausePnl;
  int replayRestartCount = 0;
  int gameRestartSayac = 0;
  int soundselection = 0;  // "sound" at set-up: 0 = on

  void Start() override;
  // Escape (a controller's Start reads as Escape) pauses, and resumes again;
  // losing the focus pauses and saves, and the race comes back paused.
  void Update() override;
  void Pausebutton();
  void ResumeGame();

 protected:
  PauseMenu();
  void RestoreVolume();
  // Leaves the race for the menu; `toLevelMenu` reopens the career level menu.
  void LeaveForMenu(bool toLevelMenu);

 private:
  void PauseOnFocusLoss();
  bool wasFocused_ = true;
};

}  // namespace moto
