// A full-screen ad shown between scenes. The game creates one per ad unit
// through the ad service, loads it, shows it once it reports loaded, and
// destroys it before making the next. Showing uses the loaded ad up:
// IsLoaded reads false afterwards until another load succeeds.
#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace moto {

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  // Starts loading; the outcome arrives later as OnAdLoaded or OnAdFailedToLoad.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the screen with the loaded ad; does nothing (and logs) when none is loaded.
  virtual void Show() = 0;
  // Cancels a load in flight (its outcome never arrives) and makes the object
  // inert. An ad already shown stays up until it is closed and still sends
  // OnAdClosed, so whoever paused the game for it can resume it.
  virtual void Destroy() = 0;
  virtual const std::string& adUnitId() const = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;  // the service's reason, for the log
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;  // the player followed the ad out of the game
};

}  // namespace moto
