// What the game asks an ad service for when it loads an ad: a plain request,
// optionally naming devices that must receive test ads instead of paid ones.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace moto {

class AdRequest {
 public:
  AdRequest& AddTestDevice(std::string deviceId) {
    testDevices_.push_back(std::move(deviceId));
    return *this;
  }
  // In the order they were added.
  const std::vector<std::string>& testDevices() const { return testDevices_; }
  bool wantsTestAds() const { return !testDevices_.empty(); }

 private:
  std::vector<std::string> testDevices_;
};

}  // namespace moto
