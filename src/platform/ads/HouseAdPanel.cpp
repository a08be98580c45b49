#include "platform/ads/HouseAdPanel.h"

#include <algorithm>

namespace moto {

// Written as "not yet below" so a delay that is not a number never traps the
// player behind an ad that cannot close.
bool HouseAdPanel::CanClose(const HouseAdSettings& s) const {
  return kind_ == Kind::RewardedVideo || !(seconds_ < s.closeDelaySeconds);
}

bool HouseAdPanel::VideoFinished(const HouseAdSettings& s) const {
  return kind_ == Kind::RewardedVideo && !(seconds_ < s.videoSeconds);
}

bool HouseAdPanel::WantsAutoClose(const HouseAdSettings& s) const {
  if (!s.autoClose || !CanClose(s)) return false;
  return kind_ == Kind::Interstitial || rewardSent_;
}

HouseAdView HouseAdPanel::View(const HouseAdSettings& s) const {
  HouseAdView v;
  v.creative = &creative_;
  v.video = kind_ == Kind::RewardedVideo;
  v.testAd = testAd_;
  v.seconds = seconds_;
  if (!v.video && s.closeDelaySeconds > 0.0f)
    v.closeReadiness = std::clamp(seconds_ / s.closeDelaySeconds, 0.0f, 1.0f);
  v.videoProgress = s.videoSeconds > 0.0f ? std::clamp(seconds_ / s.videoSeconds, 0.0f, 1.0f) : 1.0f;
  v.rewardEarned = rewardSent_;
  return v;
}

}  // namespace moto
