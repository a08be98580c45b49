#include "race/freeRideLvlBaslama.h"

#include "ads/AdCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/LevelSceneLoad.h"

namespace moto {

void freeRideLvlBaslama::Update() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  freeride_Level = store->freerideSecilenLevel;
  freeride_race_control = store->freerideRaceControl;
  if (freeride_race_control != 1) return;
  // Only one frame sees a request; one made again while the level is
  // already loading is the same request, not a second load.
  engine().prefs().SetInt(prefkeys::kFreerideRaceControl, 0);
  store->freerideRaceControl = 0;
  if (setIntSayac != 0) return;

  ++setIntSayac;
  if (freeRidegeriSayCanvas) freeRidegeriSayCanvas->SetActive(true);
  if (menuCanvas) menuCanvas->SetActive(false);
  ShowFreeRideVideo(*store);
  StartCoroutine(LoadLevelScene(*this, {.scene = Str("lvl_freeride", freeride_Level),
                                        .dots = freerideGeriSayTxt,
                                        .dotSeconds = kDotSeconds,
                                        .a = &a,
                                        .setIntSayac = &setIntSayac,
                                        .hideLoadingScreen = [this] { HideLoadingScreen(); }}));
}

// Back to the free-ride menu as it was before the request.
void freeRideLvlBaslama::HideLoadingScreen() {
  if (freeRidegeriSayCanvas) freeRidegeriSayCanvas->SetActive(false);
  if (menuCanvas) menuCanvas->SetActive(true);
}

}  // namespace moto
