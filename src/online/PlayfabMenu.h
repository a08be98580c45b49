// The menu scene's side of registration ("PlayfabMenu" in "menu1"): holds
// the registration screen's references for the live online services and
// forwards the screen's buttons to them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace moto {

class SignInOtomatik;

class PlayfabMenu : public Behaviour {
 public:
  PlayfabMenu();

  Ref<InputField> register_username;
  Ref<InputField> register_password;
  Ref<GameObject> register_login_canvas;
  Ref<GameObject> registerMenu;
  Ref<GameObject> registerMenu_RegsterBtn;
  Ref<Text> registermenu_warning;
  Ref<SignInOtomatik> sio;

  void Start() override;
  void Update() override;

  void enableRegisterCanvas();
  void exitBtnfromRegistercanvas();
  void registerforPlayfab();
  // Logs in with the screen's user name and password; a refusal reopens the
  // screen (the services close it on every failed login) with its reason.
  void loginFromRegistercanvas();

 private:
  bool loginPending_ = false;
};

}  // namespace moto
