#include "race/nextlevelbaslama.h"

#include "ads/AdCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/LevelSceneLoad.h"

namespace moto {

void nextlevelbaslama::Update() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  Level = store->secilenLevel;
  race_control = store->raceControl;
  if (race_control != 1) return;
  // Only one frame sees a request; one made again while the level is
  // already loading (a second press) is the same request, not a second load.
  engine().prefs().SetInt(prefkeys::kRace, 0);
  store->raceControl = 0;
  if (setIntSayac != 0) return;

  ++setIntSayac;
  if (nextLevelLoadingCanvas) nextLevelLoadingCanvas->SetActive(true);
  ShowLevelLoadInterstitial(*store);
  StartCoroutine(LoadLevelScene(*this, {.scene = Str("lvl", Level),
                                        .dots = gerisay,
                                        .dotSeconds = kDotSeconds,
                                        .a = &a,
                                        .setIntSayac = &setIntSayac,
                                        .hideLoadingScreen = [this] {
                                          if (nextLevelLoadingCanvas)
                                            nextLevelLoadingCanvas->SetActive(false);
                                        }}));
}

}  // namespace moto
