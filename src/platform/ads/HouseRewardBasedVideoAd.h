// The house ads' one rewarded video: loads like an interstitial and, shown,
// plays a "video" panel that pays when it has run its length.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/HouseAdLoad.h"
#include "platform/ads/RewardBasedVideoAd.h"

namespace moto {

class HouseAdService;

class HouseRewardBasedVideoAd final : public RewardBasedVideoAd,
                                      public std::enable_shared_from_this<HouseRewardBasedVideoAd> {
 public:
  explicit HouseRewardBasedVideoAd(HouseAdService& service) : service_(&service) {}

  void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() const override { return load_.loaded(); }
  void Show() override;

  // The ad unit of the last load.
  const std::string& adUnitId() const { return adUnitId_; }

  // The service's side: its frame advances the load; at shutdown it lets go.
  void AdvanceLoad(float realSeconds);
  void Detach();

 private:
  HouseAdService* service_;  // null once the service has shut down
  std::string adUnitId_;
  HouseAdLoad load_;
  bool testAd_ = false;
};

}  // namespace moto
