/*
 * Takes the shared rewarded video through load, play and payout. LoadAd starts the wait,
 * AdvanceLoad settles it with the service's fill decision, and Show hands over a panel whose
 * callbacks raise this object's events. With no destroyed state to check, a posted outcome raises
 * its event whenever it runs.
 */
#include "platform/ads/HouseRewardBasedVideoAd.h"

#include "platform/ads/HouseAdService.h"
#include "platform/core/Log.h"

namespace moto {

void HouseRewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  if (!service_) {
    Log::Warning("House ads: rewarded video load after the ad service shut down ignored");
    return;
  }
  service_->NoteRequest(request);
  // Recorded even when a video is already held, so adUnitId() names the latest request.
  adUnitId_ = adUnitId;
  testAd_ = request.wantsTestAds();
  if (load_.loaded()) {  // still holding a video: say so again rather than drop it
    service_->Post([self = shared_from_this()] { self->OnAdLoaded.Raise(); });
    return;
  }
  load_.Begin(service_->settings().loadSeconds);
}

void HouseRewardBasedVideoAd::AdvanceLoad(float realSeconds) {
  if (!service_ || !load_.Advance(realSeconds)) return;
  // Empty means filled; anything else is the reason OnAdFailedToLoad passes on.
  std::string failure = service_->DecideFill();
  load_.Finish(failure.empty());
  auto self = shared_from_this();
  if (failure.empty())
    service_->Post([self] { self->OnAdLoaded.Raise(); });
  else
    service_->Post([self, failure = std::move(failure)] { self->OnAdFailedToLoad.Raise(failure); });
}

void HouseRewardBasedVideoAd::Show() {
  if (!service_) {
    Log::Warning("House ads: rewarded video shown after the ad service shut down; ignored");
    return;
  }
  if (!load_.loaded()) {
    Log::Warning("House ads: rewarded video shown before it loaded; nothing to show");
    return;
  }
  auto self = shared_from_this();
  HouseAdPanelEvents events;
  events.opening = [self] { self->OnAdOpening.Raise(); };
  events.started = [self] { self->OnAdStarted.Raise(); };
  events.closed = [self] { self->OnAdClosed.Raise(); };
  // Copied at show time, so the payout does not need service_ when the video ends.
  const AdReward reward{service_->settings().rewardType, service_->settings().rewardAmount};
  events.rewarded = [self, reward] { self->OnAdRewarded.Raise(reward); };
  if (service_->Present(HouseAdPanel::Kind::RewardedVideo, testAd_, std::move(events))) load_.Consume();
}

// Callbacks already handed out capture this object, not service_, so they can still raise events
// afterwards.
void HouseRewardBasedVideoAd::Detach() {
  service_ = nullptr;
  load_.Cancel();
}

}  // namespace moto
