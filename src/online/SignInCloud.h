// The progress store's way to the player's account: what it sends goes
// through the live online services (nothing while nobody is signed in).
#pragma once

#include "online/SignInOtomatik.h"
#include "progress/IProgressCloud.h"

namespace moto {

class SignInCloud final : public IProgressCloud {
 public:
  void SendUserMotorData(int n) override {
    if (auto* s = Live()) s->SendUserMotorData(n);
  }
  void SendUserDriverData(int n) override {
    if (auto* s = Live()) s->SendUserDriverData(n);
  }
  void SendUserLevelPacketData(int n) override {
    if (auto* s = Live()) s->SendUserLevelPacketData(n);
  }
  void SendUserCoinData(int coin) override {
    if (auto* s = Live()) s->SendUserCoinData(coin);
  }
  void SendUserNoAdsData() override {
    if (auto* s = Live()) s->SendUserNoAdsData();
  }
  void UpdateStatistic(const std::string& name, int value) override {
    if (auto* s = Live()) s->UpdateStatistic(name, value);
  }
  void SubmitRun(int levelnumber, const std::string& replay) override {
    if (auto* s = Live()) s->SubmitRun(levelnumber, replay);
  }

 private:
  static SignInOtomatik* Live() { return SignInOtomatik::signOtomatik.get(); }
};

}  // namespace moto
