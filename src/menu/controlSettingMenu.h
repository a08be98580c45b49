// The control type (buttons, tilt, joystick, external controller) in
// "kontrol", and the steering sensitivity slider in "sens".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace moto {

class controlSettingMenu : public Behaviour {
 public:
  Ref<GameObject> button, tilt, joystick;
  Ref<Slider> Sensitivity;

  controlSettingMenu();
  void Start() override;
  void buttonBtn() { Choose(0, button); }
  void tiltBtn() { Choose(1, tilt); }
  void joystickBtn() { Choose(2, joystick); }
  // An external controller: none of the three on-screen schemes is lit.
  void bluetoothBtn();
  void sensitivity();

 private:
  void Colour(int kontrol);
  void Choose(int kontrol, const Ref<GameObject>& pressed);
};

}  // namespace moto
