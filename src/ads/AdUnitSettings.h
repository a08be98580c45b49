// Who the game is at the ad service: the publisher's identifiers and whether
// to ask for test ads. Configuration of the build (CMake cache variables
// MOTO_AD_*), never constants of the ad code.
#pragma once

#include <string>

namespace moto {

struct AdUnitSettings {
  std::string androidApId;     // the application, given at initialisation
  std::string instertialAdId;  // ad unit of the interstitial
  std::string rewardedAdId;    // ad unit of the rewarded video
  std::string testDeviceId;    // a device that receives test ads
  bool isTestAd = false;       // every request names the test devices

  // The values this build was configured with.
  static AdUnitSettings Build();
};

}  // namespace moto
