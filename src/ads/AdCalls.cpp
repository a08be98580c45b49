/*
 * Puts the ad rules in front of the one advertising component: the store's flags decide whether a
 * call goes out, and without an instance only the store is written.
 */
#include "ads/AdCalls.h"

#include "ads/admobReklam.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

bool LevelLoadShowsInterstitial(const playerPrefsDegerleri& store) {
  return store.noads == 0 && (!store.isRewardedAd || store.adsControlfromPlayFab == 1);
}

void ShowLevelLoadInterstitial(const playerPrefsDegerleri& store) {
  if (LevelLoadShowsInterstitial(store) && admobReklam::instance) admobReklam::instance->ShowInterstitial();
}

void ShowFreeRideVideo(const playerPrefsDegerleri& store) {
  if (store.noads == 0 && admobReklam::instance) admobReklam::instance->ShowRewardBasedVideo();
}

void ShowResultPanelVideo(playerPrefsDegerleri& store) {
  if (admobReklam::instance) admobReklam::instance->ShowRewardBasedVideo();
  store.isRewardedAd = true;
}

// The pending coins are set before the video starts, because the component pays whatever tempcoin
// holds when the reward event arrives.
void ShowShopVideo(playerPrefsDegerleri& store, int rewardedVideoCoin) {
  store.tempcoin = rewardedVideoCoin;
  if (admobReklam::instance) admobReklam::instance->ShowRewardBasedVideo();
}

void PrepareRaceVideo() {
  admobReklam* ads = admobReklam::instance.get();
  if (ads && !(ads->interstitial && ads->interstitial->IsLoaded())) ads->RequestRewardBasedVideo();
}

}  // namespace moto
