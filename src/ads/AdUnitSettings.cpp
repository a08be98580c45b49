/*
 * Fills the settings from macros fixed when the program is built.
 */
#include "ads/AdUnitSettings.h"

#ifndef MOTO_AD_APPLICATION_ID
// Only the application id is tested, so a build that defines it must define the other four macros
// too.
#define MOTO_AD_APPLICATION_ID "motocross-house-app"
#define MOTO_AD_INTERSTITIAL_ID "motocross-house-interstitial"
#define MOTO_AD_REWARDED_ID "motocross-house-rewarded"
#define MOTO_AD_TEST_DEVICE_ID ""
#define MOTO_AD_TEST_ADS false
#endif

namespace moto {

AdUnitSettings AdUnitSettings::Build() {
  AdUnitSettings s;
  s.androidApId = MOTO_AD_APPLICATION_ID;
  s.instertialAdId = MOTO_AD_INTERSTITIAL_ID;
  s.rewardedAdId = MOTO_AD_REWARDED_ID;
  s.testDeviceId = MOTO_AD_TEST_DEVICE_ID;
  s.isTestAd = MOTO_AD_TEST_ADS;
  return s;
}

}  // namespace moto
