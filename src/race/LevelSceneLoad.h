// The load every level loader ends with: the "Loading" dots, the level scene
// in the background with its activation held until its data is in, and the
// way back to the menu when the scene cannot be loaded at all (so a bad
// level number never leaves the player on a loading screen for good).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

// Leaving a race for the menu loads it by this path.
inline constexpr const char* kMenuScenePath = "leveller_son/menu1";

struct LevelSceneLoad {
  std::string scene;        // "lvl7", "lvl_freeride2" ...
  Ref<Text> dots;           // the loader's dots text
  float dotSeconds = 0.2f;  // scaled seconds per dot step
  // The loader's own state, which outlives this load (the coroutine ends
  // with the loader's object).
  int* a = nullptr;
  int* setIntSayac = nullptr;
  // The loader takes its loading screen down (and puts its menu back).
  std::function<void()> hideLoadingScreen;
};

// Runs on `host`: dots, load, activation, then `setIntSayac` 0 and the
// store's `isRewardedAd` cleared as the level takes over.
Coroutine LoadLevelScene(Behaviour& host, LevelSceneLoad load);

// The career race request of the store, as both career loaders take it:
// copy the selection, clear the request (one frame sees it; a second press
// while loading starts nothing), show the loading screen and an
// interstitial when the ad rules allow, and load "lvl" + the level.
struct CareerLoaderState {
  Ref<GameObject>& loadingScreen;
  Ref<Text> dots;
  float dotSeconds;
  int& Level;
  int& race_control;
  int& setIntSayac;
  int& a;
};
void TakeCareerRaceRequest(Behaviour& loader, CareerLoaderState state);

// Back to the menu after a load that could not begin; in the menu already,
// the player simply stays there.
void ReturnToMenuAfterFailedLoad(Engine& engine, const std::string& scene);

}  // namespace moto
