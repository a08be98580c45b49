// Sound on and off: "sound" 0 or 1, and the master volume at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class sndSettingMenu : public Behaviour {
 public:
  Ref<GameObject> soundOn, soundOff;

  sndSettingMenu();
  void Start() override;
  void soundOnBtnn() { Choose(0); }
  void soundOffBttn() { Choose(1); }

 private:
  void Choose(int sound);
  void Show(int sound);
};

}  // namespace moto
