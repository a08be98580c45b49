// Where the game asks for ads, each with its rule: the level loaders, the
// race screen and the shop call these rather than the advertising component,
// so the rules (the no-ads state, the skipped interstitial after a
// result-panel video) live in one place. Without an advertising component
// (a scene started on its own in a test) they show nothing.
#pragma once

namespace moto {

class playerPrefsDegerleri;

// A career level, the next level or a retry begins to load: an interstitial
// unless the player has no ads, or asked for the result-panel video in the
// race just run (the back-end's adsControlfromPlayFab = 1 shows it anyway).
bool LevelLoadShowsInterstitial(const playerPrefsDegerleri& store);
void ShowLevelLoadInterstitial(const playerPrefsDegerleri& store);
// A free-ride level begins to load: a rewarded video unless the player has no ads.
void ShowFreeRideVideo(const playerPrefsDegerleri& store);
// The result panel's video button: always a video; the next level load then
// skips its interstitial.
void ShowResultPanelVideo(playerPrefsDegerleri& store);
// The shop's video button: the video pays exactly `rewardedVideoCoin`,
// replacing any pending race reward.
void ShowShopVideo(playerPrefsDegerleri& store, int rewardedVideoCoin);
// The race scene starts: with no interstitial loaded, fetch a video meanwhile.
void PrepareRaceVideo();

}  // namespace moto
