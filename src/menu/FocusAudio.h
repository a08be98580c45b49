// The menu falls silent while the game has lost the focus (another app in
// front, the phone's home button) and writes the preferences at once, since
// a phone may end a game in the background; coming back, the sound is as the
// "sound" setting says. (A race pauses instead: race/PauseMenu.)
#pragma once

#include "platform/core/Component.h"

namespace moto {

class FocusAudio : public Behaviour {
 public:
  void Update() override;

 private:
  bool wasFocused_ = true;
};

}  // namespace moto
