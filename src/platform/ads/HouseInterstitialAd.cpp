/*
 * Carries one interstitial from load to close. LoadAd starts a timed wait, AdvanceLoad ends it and
 * asks the service whether it filled, and Show trades the loaded ad for a panel. Load outcomes are
 * posted as callbacks that share ownership of this object, so a shared_ptr must hold it.
 */
#include "platform/ads/HouseInterstitialAd.h"

#include "platform/ads/HouseAdService.h"
#include "platform/core/Log.h"

namespace moto {

HouseInterstitialAd::HouseInterstitialAd(HouseAdService& service, std::string adUnitId)
    : service_(&service), adUnitId_(std::move(adUnitId)) {}

// Tests destroyed_ first, so an ad both destroyed and detached logs only the first message.
bool HouseInterstitialAd::Usable(const char* operation) const {
  if (destroyed_)
    Log::Warning(Str("House ads: ", operation, " of a destroyed interstitial (", adUnitId_, ") ignored"));
  else if (!service_)
    Log::Warning(Str("House ads: ", operation, " after the ad service shut down ignored"));
  return !destroyed_ && service_;
}

void HouseInterstitialAd::LoadAd(const AdRequest& request) {
  if (!Usable("load")) return;
  service_->NoteRequest(request);
  testAd_ = request.wantsTestAds();
  if (load_.loaded()) {  // still holding an ad: say so again rather than drop it
    // Destroy may run before the posted callback does, so the flag is read again on delivery.
    service_->Post([self = shared_from_this()] {
      if (!self->destroyed_) self->OnAdLoaded.Raise();
    });
    return;
  }
  load_.Begin(service_->settings().loadSeconds);
}

void HouseInterstitialAd::AdvanceLoad(float realSeconds) {
  if (destroyed_ || !service_ || !load_.Advance(realSeconds)) return;
  std::string failure = service_->DecideFill();
  load_.Finish(failure.empty());
  auto self = shared_from_this();
  if (failure.empty()) {
    service_->Post([self] {
      if (!self->destroyed_) self->OnAdLoaded.Raise();
    });
  } else {
    service_->Post([self, failure = std::move(failure)] {
      if (!self->destroyed_) self->OnAdFailedToLoad.Raise(failure);
    });
  }
}

void HouseInterstitialAd::Show() {
  if (!Usable("show")) return;
  if (!load_.loaded()) {
    Log::Warning(Str("House ads: interstitial ", adUnitId_, " shown before it loaded; nothing to show"));
    return;
  }
  auto self = shared_from_this();
  // Unlike load outcomes, these ignore destroyed_: a game paused for the ad still needs OnAdClosed
  // to resume.
  HouseAdPanelEvents events;
  events.opening = [self] { self->OnAdOpening.Raise(); };
  events.closed = [self] { self->OnAdClosed.Raise(); };
  // A refused panel leaves the ad loaded for another Show.
  if (service_->Present(HouseAdPanel::Kind::Interstitial, testAd_, std::move(events))) load_.Consume();
}

void HouseInterstitialAd::Destroy() {
  destroyed_ = true;
  load_.Cancel();
}

void HouseInterstitialAd::Detach() {
  service_ = nullptr;
  load_.Cancel();
}

}  // namespace moto
