// The advertising component: one long-lived instance that keeps an
// interstitial and the rewarded video loaded, shows them when the level
// loaders, the race screen and the shop ask, stops the game world while an
// interstitial covers the screen, and pays a finished video's reward (the
// store's pending `tempcoin`, whatever the service says) into the coins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdUnitSettings.h"
#include "platform/ads/AdService.h"
#include "platform/core/Component.h"

namespace moto {

class admobReklam : public Behaviour {
 public:
  static Ref<admobReklam> instance;

  std::shared_ptr<InterstitialAd> interstitial;          // replaced on every request
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;  // the service's shared one
  // Settings (the build's, through Configure).
  std::string instertialAdId;
  std::string rewardedAdId;
  std::string testDeviceId;
  std::string androidApId;
  bool isTestAd = false;
  int frameCount = 0;  // frames since the last reload check

  // A load that failed is tried again after this many frames (40 s at 60 fps).
  static constexpr int kReloadCheckFrames = 2400;

  // Takes the identifiers and the test switch (before set-up).
  void Configure(const AdUnitSettings& settings);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowInterstitial();
  void ShowRewardBasedVideo();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  AdRequest CreateAdRequest() const;

  // Interstitial events.
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  // Rewarded-video events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const AdReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

 private:
  void SubscribeVideo();
  void SubscribeInterstitial(InterstitialAd& ad);
  void UnsubscribeAll();
  void PayReward();

  AdService* service_ = nullptr;  // null when the program installed none: ads are off
  // Handler ids on the shared video and on the current interstitial.
  std::vector<int> videoHandlers_;
  std::vector<int> interstitialHandlers_;
  // While an ad is up the world stays stopped, even when a scene
  // loading under it sets its own pace; that pace comes back when it closes.
  void HoldWorld(float pace);
  void ReleaseWorld();
  bool adUp_ = false;  // an interstitial or a video covers the game
  float paceAfterAd_ = 1.0f;
};

}  // namespace moto
