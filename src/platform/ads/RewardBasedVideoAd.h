// The ad service's one rewarded video: the player watches it to the end for
// a reward. The object is shared and lives as long as the service; the game
// only reloads it. A video closed before its end sends no OnAdRewarded.
#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace moto {

// What the service says the player earned. The game decides what it pays.
struct AdReward {
  std::string type;
  double amount = 0.0;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;

  // Starts loading the video of this ad unit; the outcome arrives later as
  // OnAdLoaded or OnAdFailedToLoad. Loading while the video plays fetches the
  // next one; the one on screen plays on.
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Plays the loaded video; does nothing (and logs) when none is loaded.
  virtual void Show() = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;  // the service's reason, for the log
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<const AdReward&> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;  // the player followed the ad out of the game
};

}  // namespace moto
