// An interstitial of the house ads: loads after the service's delay (or
// fails by its fill rate) and, shown, hands a panel to the service.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/HouseAdLoad.h"
#include "platform/ads/InterstitialAd.h"

namespace moto {

class HouseAdService;

class HouseInterstitialAd final : public InterstitialAd,
                                  public std::enable_shared_from_this<HouseInterstitialAd> {
 public:
  HouseInterstitialAd(HouseAdService& service, std::string adUnitId);

  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return load_.loaded(); }
  void Show() override;
  void Destroy() override;
  const std::string& adUnitId() const override { return adUnitId_; }

  // The service's side: its frame advances the load; at shutdown it lets go.
  void AdvanceLoad(float realSeconds);
  void Detach();

 private:
  bool Usable(const char* operation) const;

  HouseAdService* service_;  // null once the service has shut down
  std::string adUnitId_;
  HouseAdLoad load_;
  bool testAd_ = false;
  bool destroyed_ = false;
};

}  // namespace moto
