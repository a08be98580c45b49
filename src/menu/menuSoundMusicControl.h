// Applies the sound and music settings when the menu scene starts; sits on
// an object carrying the menu music.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class menuSoundMusicControl : public Behaviour {
 public:
  void Start() override;
};

}  // namespace moto
