#include "ads/admobReklam.h"

#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/LongLived.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

// Sections: life | requests and shows | interstitial events | video events

Ref<admobReklam> admobReklam::instance;

namespace {

// The service's reward amount as the log shows it: plain decimals, as few
// digits as read back the same ("1", "2.5", "1000000").
std::string DecimalText(double amount) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : Str(amount);
}

}  // namespace

// --- life ---------------------------------------------------------------------------

void admobReklam::Configure(const AdUnitSettings& settings) {
  instertialAdId = settings.instertialAdId;
  rewardedAdId = settings.rewardedAdId;
  testDeviceId = settings.testDeviceId;
  androidApId = settings.androidApId;
  isTestAd = settings.isTestAd;
}

void admobReklam::Awake() { BecomeLongLivedInstance(*this, instance); }

void admobReklam::Start() {
  frameCount = 0;
  service_ = AdService::Find(engine());
  if (!service_) {
    Log::Warning("Ads: this program has no ad service; no ad will show");
    return;
  }
  service_->Initialize(androidApId);
  rewardBasedVideo = service_->GetRewardBasedVideo();
  SubscribeVideo();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

// A load that failed is only logged where it happens; this is its retry.
void admobReklam::Update() {
  // A scene that started under the ad (a race's bikes choose 1.2) keeps
  // its pace for later; the next frame's clock still stands still.
  Time& time = engine().time();
  if (adUp_ && time.timeScale != 0.0f) {
    paceAfterAd_ = time.timeScale;
    time.timeScale = 0.0f;
  }
  if (++frameCount <= kReloadCheckFrames) return;
  frameCount = 0;
  if (!interstitial || !interstitial->IsLoaded()) RequestInterstitial();
  if (rewardBasedVideo && !rewardBasedVideo->IsLoaded()) RequestRewardBasedVideo();
}

void admobReklam::OnDestroy() { UnsubscribeAll(); }

void admobReklam::SubscribeVideo() {
  RewardBasedVideoAd& v = *rewardBasedVideo;
  Ref<admobReklam> self(this);
  videoHandlers_ = {
      v.OnAdLoaded.Subscribe([self] {
        if (self) self->HandleRewardBasedVideoLoaded();
      }),
      v.OnAdFailedToLoad.Subscribe([self](const std::string& m) {
        if (self) self->HandleRewardBasedVideoFailedToLoad(m);
      }),
      v.OnAdOpening.Subscribe([self] {
        if (self) self->HandleRewardBasedVideoOpened();
      }),
      v.OnAdStarted.Subscribe([self] {
        if (self) self->HandleRewardBasedVideoStarted();
      }),
      v.OnAdRewarded.Subscribe([self](const AdReward& r) {
        if (self) self->HandleRewardBasedVideoRewarded(r);
      }),
      v.OnAdClosed.Subscribe([self] {
        if (self) self->HandleRewardBasedVideoClosed();
      }),
      v.OnAdLeavingApplication.Subscribe([self] {
        if (self) self->HandleRewardBasedVideoLeftApplication();
      }),
  };
}

// An interstitial replaced while it is on the screen keeps its handlers: it
// still reports its close, and the game must run again then.
void admobReklam::SubscribeInterstitial(InterstitialAd& ad) {
  Ref<admobReklam> self(this);
  interstitialHandlers_ = {
      ad.OnAdLoaded.Subscribe([self] {
        if (self) self->HandleInterstitialLoaded();
      }),
      ad.OnAdFailedToLoad.Subscribe([self](const std::string& m) {
        if (self) self->HandleInterstitialFailedToLoad(m);
      }),
      ad.OnAdOpening.Subscribe([self] {
        if (self) self->HandleInterstitialOpened();
      }),
      ad.OnAdClosed.Subscribe([self] {
        if (self) self->HandleInterstitialClosed();
      }),
      ad.OnAdLeavingApplication.Subscribe([self] {
        if (self) self->HandleInterstitialLeftApplication();
      }),
  };
}

void admobReklam::UnsubscribeAll() {
  if (rewardBasedVideo && videoHandlers_.size() == 7) {
    RewardBasedVideoAd& v = *rewardBasedVideo;
    v.OnAdLoaded.Unsubscribe(videoHandlers_[0]);
    v.OnAdFailedToLoad.Unsubscribe(videoHandlers_[1]);
    v.OnAdOpening.Unsubscribe(videoHandlers_[2]);
    v.OnAdStarted.Unsubscribe(videoHandlers_[3]);
    v.OnAdRewarded.Unsubscribe(videoHandlers_[4]);
    v.OnAdClosed.Unsubscribe(videoHandlers_[5]);
    v.OnAdLeavingApplication.Unsubscribe(videoHandlers_[6]);
  }
  if (interstitial && interstitialHandlers_.size() == 5) {
    InterstitialAd& ad = *interstitial;
    ad.OnAdLoaded.Unsubscribe(interstitialHandlers_[0]);
    ad.OnAdFailedToLoad.Unsubscribe(interstitialHandlers_[1]);
    ad.OnAdOpening.Unsubscribe(interstitialHandlers_[2]);
    ad.OnAdClosed.Unsubscribe(interstitialHandlers_[3]);
    ad.OnAdLeavingApplication.Unsubscribe(interstitialHandlers_[4]);
  }
  videoHandlers_.clear();
  interstitialHandlers_.clear();
}

// --- requests and shows ------------------------------------------------------------

AdRequest admobReklam::CreateAdRequest() const {
  AdRequest request;
  if (isTestAd) request.AddTestDevice("SIMULATOR").AddTestDevice(testDeviceId);
  return request;
}

void admobReklam::RequestInterstitial() {
  if (!service_) return;
  if (interstitial) interstitial->Destroy();
  interstitial = service_->CreateInterstitial(instertialAdId);
  SubscribeInterstitial(*interstitial);
  interstitial->LoadAd(CreateAdRequest());
  if (!interstitial->IsLoaded()) interstitial->LoadAd(CreateAdRequest());
}

void admobReklam::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), rewardedAdId);
}

// No ad is ever waited for: without one the caller's scene goes on.
void admobReklam::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  RequestInterstitial();
  Log::Info("Interstitial is not ready yet");
}

void admobReklam::ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
    return;
  }
  RequestRewardBasedVideo();
  Log::Info("Reward based video ad is not ready yet");
}

// --- interstitial events -------------------------------------------------------------

void admobReklam::HandleInterstitialLoaded() { Log::Info("HandleInterstitialLoaded event received"); }

void admobReklam::HandleInterstitialFailedToLoad(const std::string& message) {
  Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
}

// The world stops while an ad covers it: no race time runs out behind it.
// `pace` is what comes back when it closes, unless a scene loaded under the
// ad chose its own (Update keeps that).
void admobReklam::HoldWorld(float pace) {
  if (!adUp_) paceAfterAd_ = pace;
  adUp_ = true;
  engine().time().timeScale = 0.0f;
}

void admobReklam::ReleaseWorld() {
  if (!adUp_) return;
  adUp_ = false;
  engine().time().timeScale = paceAfterAd_;
}

// An interstitial shows as a level loads: the level's pace follows it.
void admobReklam::HandleInterstitialOpened() {
  HoldWorld(1.0f);
  Log::Info("HandleInterstitialOpened event received");
}

void admobReklam::HandleInterstitialClosed() {
  ReleaseWorld();
  RequestInterstitial();
  Log::Info("HandleInterstitialClosed event received");
}

void admobReklam::HandleInterstitialLeftApplication() {
  Log::Info("HandleInterstitialLeftApplication event received");
}

// --- video events -------------------------------------------------------------------------

void admobReklam::HandleRewardBasedVideoLoaded() { Log::Info("HandleRewardBasedVideoLoaded event received"); }

void admobReklam::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

// A video shows over a free ride's load, the result card or the shop.
void admobReklam::HandleRewardBasedVideoOpened() {
  HoldWorld(engine().time().timeScale);
  Log::Info("HandleRewardBasedVideoOpened event received");
}

void admobReklam::HandleRewardBasedVideoStarted() {
  Log::Info("HandleRewardBasedVideoStarted event received");
}

// The game pays its own pending reward; what the service reports is only logged.
void admobReklam::HandleRewardBasedVideoRewarded(const AdReward& reward) {
  PayReward();
  RequestRewardBasedVideo();
  Log::Info(Str("HandleRewardBasedVideoRewarded event received for ", DecimalText(reward.amount), " ",
                reward.type));
}

// Cleared once paid, so a second video of the same race pays nothing.
void admobReklam::PayReward() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  store->coin += store->tempcoin;
  store->SavePlayerCoinData();
  store->isRewardedWatch = true;
  store->cloud().SendUserCoinData(store->coin);
  store->tempcoin = 0;
}

void admobReklam::HandleRewardBasedVideoClosed() {
  ReleaseWorld();
  RequestRewardBasedVideo();
  Log::Info("HandleRewardBasedVideoClosed event received");
}

void admobReklam::HandleRewardBasedVideoLeftApplication() {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace moto
