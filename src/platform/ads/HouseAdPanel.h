// One house ad on the screen: which ad it is, how long it has been up, and
// the events it still owes the game. The panel plays out even when the ad
// object that showed it is destroyed meanwhile, so its close always arrives.
#pragma once

#include <functional>
#include <utility>

#include "platform/ads/HouseAdSettings.h"

namespace moto {

// Raisers of the showing ad's events (empty: that ad kind has no such event).
struct HouseAdPanelEvents {
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void()> rewarded;
  std::function<void()> closed;
};

// What the panel looks like this frame, for the painter.
struct HouseAdView {
  const HouseAdCreative* creative = nullptr;
  bool video = false;
  bool testAd = false;
  float seconds = 0.0f;         // real seconds on screen, for motion
  float closeReadiness = 1.0f;  // 0 .. 1; 1 = the close button works
  float videoProgress = 0.0f;   // 0 .. 1
  bool rewardEarned = false;
};

class HouseAdPanel {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  HouseAdPanel(Kind kind, HouseAdCreative creative, bool testAd, HouseAdPanelEvents events)
      : kind_(kind), creative_(std::move(creative)), testAd_(testAd), events_(std::move(events)) {}

  Kind kind() const { return kind_; }
  const HouseAdPanelEvents& events() const { return events_; }

  // Shown in the frame after Show: until then the game has not heard "opening".
  bool opened() const { return opened_; }
  void Open() { opened_ = true; }
  void Advance(float realSeconds) { seconds_ += realSeconds; }

  // An interstitial closes after its delay; a video at any time (early: unpaid).
  bool CanClose(const HouseAdSettings& s) const;
  bool VideoFinished(const HouseAdSettings& s) const;
  // The player closes as soon as it is allowed and worth it.
  bool WantsAutoClose(const HouseAdSettings& s) const;
  bool rewardSent() const { return rewardSent_; }
  void MarkRewardSent() { rewardSent_ = true; }

  HouseAdView View(const HouseAdSettings& s) const;

 private:
  Kind kind_;
  HouseAdCreative creative_;
  bool testAd_;
  HouseAdPanelEvents events_;
  bool opened_ = false;
  bool rewardSent_ = false;
  float seconds_ = 0.0f;  // real seconds since it opened
};

}  // namespace moto
