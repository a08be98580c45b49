// Music on and off: "music" 0 or 1, and the menu music source at once.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class mscSettingMenu : public Behaviour {
 public:
  Ref<GameObject> musicOn, musicOff;
  Ref<AudioSource> music;  // on the menu scene's main camera

  mscSettingMenu();
  void Start() override;
  void musicOnBtn() { Choose(0, musicOn); }
  void musicOffBtn() { Choose(1, musicOff); }

 private:
  void Show(int state);
  void Choose(int state, const Ref<GameObject>& pressed);
};

}  // namespace moto
