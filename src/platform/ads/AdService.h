// The advertising service as the game sees it: initialise, make
// interstitials, reach the shared rewarded video. One service per engine,
// installed by the program at start-up (the house ads on desktop, the
// platform's own service in a phone build) and found by the game through
// AdService::Find. Every event of its ads reaches the game on the main
// thread during a frame, never from inside a call to the service or an ad.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/core/Engine.h"

namespace moto {

class AdService : public EngineSystem {
 public:
  // The service installed in this engine, or null when there is none.
  static AdService* Find(const Engine& engine);

  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Once at start-up, with the application's identifier at the ad service.
  virtual void Initialize(const std::string& applicationId) = 0;
  // A new interstitial for an ad unit, not yet loading.
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // The same object on every call.
  virtual std::shared_ptr<RewardBasedVideoAd> GetRewardBasedVideo() = 0;

 protected:
  // Becomes the engine's service (a later one replaces an earlier one).
  explicit AdService(const Engine& engine);

 private:
  const Engine* engine_;
};

}  // namespace moto
