/*
 * Turns the store's career race request into a running scene load. TakeCareerRaceRequest reads the
 * store, clears the request and starts LoadLevelScene as a coroutine on the loader; when the load
 * cannot begin, that coroutine undoes the loading state and hands over to
 * ReturnToMenuAfterFailedLoad. The loader's counters are shared by pointer or reference
 * throughout, so the loader must outlive the load.
 */
#include "race/LevelSceneLoad.h"

#include "ads/AdCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/LoadingDots.h"

namespace moto {

Coroutine LoadLevelScene(Behaviour& host, LevelSceneLoad load) {
  const CoroutineHandle dots = host.StartCoroutine(LoadingDots(load.dots, *load.a, load.dotSeconds, false));
  auto op = host.engine().scenes().LoadSceneAsync(load.scene);
  if (!op) {
    host.StopCoroutine(dots);
    *load.a = 0;  // a later request animates its dots from the start again
    *load.setIntSayac = 0;
    if (load.hideLoadingScreen) load.hideLoadingScreen();
    ReturnToMenuAfterFailedLoad(host.engine(), load.scene);
    co_return;
  }
  op->allowSceneActivation = false;
  while (op->progress < 0.9f) co_await NextFrame{};
  // The flags are reset before the last wait, because activation can remove the host and end this
  // coroutine with it.
  op->allowSceneActivation = true;
  *load.setIntSayac = 0;
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->isRewardedAd = false;
  co_await op;
}

void ReturnToMenuAfterFailedLoad(Engine& engine, const std::string& scene) {
  SceneManager& scenes = engine.scenes();
  const bool inMenu = scenes.activeSceneName() == SceneManager::NameOfPath(kMenuScenePath);
  Log::Error(Str("the level scene \"", scene, "\" cannot be loaded; ",
                 inMenu ? "staying in the menu" : "back to the menu"));
  if (!inMenu) scenes.LoadScene(kMenuScenePath);
}

void TakeCareerRaceRequest(Behaviour& loader, CareerLoaderState state) {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  state.Level = store->secilenLevel;
  state.race_control = store->raceControl;
  if (state.race_control != 1) return;
  // The request is cleared before the loading check, so a press during a load is dropped instead
  // of starting a second load later.
  loader.engine().prefs().SetInt(prefkeys::kRace, 0);
  store->raceControl = 0;
  if (state.setIntSayac != 0) return;

  ++state.setIntSayac;
  if (state.loadingScreen) state.loadingScreen->SetActive(true);
  ShowLevelLoadInterstitial(*store);
  // This binds to the loader's own field, not to the local state, so the callback can still use it
  // after this function has returned.
  Ref<GameObject>& screen = state.loadingScreen;
  loader.StartCoroutine(LoadLevelScene(loader, {.scene = Str("lvl", state.Level),
                                                .dots = state.dots,
                                                .dotSeconds = state.dotSeconds,
                                                .a = &state.a,
                                                .setIntSayac = &state.setIntSayac,
                                                .hideLoadingScreen = [&screen] {
                                                  if (screen) screen->SetActive(false);
                                                }}));
}

}  // namespace moto
