/*
 * Passes the registration screen's buttons to the online services found at Start, and follows a
 * login begun here until its error text appears. The two sides share the services'
 * loginmenu_errorLabel: loginFromRegistercanvas empties it, a failed login fills it, and Update
 * polls it once per frame.
 */
#include "online/PlayfabMenu.h"

#include "common/ObjectNames.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto {

PlayfabMenu::PlayfabMenu() {
  Expose("enableRegisterCanvas", [this] { enableRegisterCanvas(); });
  Expose("exitBtnfromRegistercanvas", [this] { exitBtnfromRegistercanvas(); });
  Expose("registerforPlayfab", [this] { registerforPlayfab(); });
  Expose("loginFromRegistercanvas", [this] { loginFromRegistercanvas(); });
}

void PlayfabMenu::Start() {
  // The services live on another object, so they are looked up by name; each forwarding method
  // tests `sio` because the lookup can fail.
  GameObject* object = engine().Find(objectnames::kPlayfabObject);
  sio = object ? object->GetComponent<SignInOtomatik>() : nullptr;
  if (!sio)
    Log::Warning("PlayfabMenu: no \"PlayfabObject\" with the online services; its buttons do nothing");
}

void PlayfabMenu::enableRegisterCanvas() {
  if (sio) sio->enableRegisterCanvas();
}

void PlayfabMenu::exitBtnfromRegistercanvas() {
  if (sio) sio->exitBtnfromRegistercanvas();
}

void PlayfabMenu::registerforPlayfab() {
  if (sio) sio->registerforPlayfab();
}

}  // namespace moto

namespace moto {

void PlayfabMenu::loginFromRegistercanvas() {
  if (!sio) return;
  const std::string name = register_username ? register_username->text() : std::string();
  const std::string password = register_password ? register_password->text() : std::string();
  if (name.empty() || password.empty()) {
    if (registermenu_warning) registermenu_warning->text = "Enter your user name and password.";
    return;
  }
  sio->loginmenu_userNameField = name;
  sio->loginmenu_passwordField = password;
  // Emptied before the login starts, so that a non-empty label in Update belongs to this attempt
  // and not to an earlier one.
  sio->loginmenu_errorLabel.clear();
  sio->loginmenu_loginBtnFunction();
  if (registermenu_warning) registermenu_warning->text = "Loading...";
  // Set before the request goes out, so a failure is picked up however early it is reported.
  loginPending_ = true;
  sio->manuelLogInwithPlayfabUser();
}

void PlayfabMenu::Update() {
  if (!loginPending_ || !sio || sio->loginmenu_errorLabel.empty()) return;
  loginPending_ = false;
  // The failure handler has closed the screen by now, so it is opened again before the reason is
  // written.
  if (register_login_canvas) register_login_canvas->SetActive(true);
  if (registermenu_warning) registermenu_warning->text = sio->loginmenu_errorLabel;
}

}  // namespace moto
