// Shows the stored vibration choice; nothing in the game vibrates, so the
// group only displays "vib".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class vibrationSettingMenu : public Behaviour {
 public:
  Ref<GameObject> vibrationOn, vibrationOff;

  void Start() override;
};

}  // namespace moto
