#include "online/PlayfabMenu.h"

#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto {

PlayfabMenu::PlayfabMenu() {
  Expose("enableRegisterCanvas", [this] { enableRegisterCanvas(); });
  Expose("exitBtnfromRegistercanvas", [this] { exitBtnfromRegistercanvas(); });
  Expose("registerforPlayfab", [this] { registerforPlayfab(); });
}

void PlayfabMenu::Start() {
  GameObject* object = engine().Find("PlayfabObject");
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
