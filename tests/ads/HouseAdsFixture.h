// An engine with the house ads installed, quick settings, and a record of
// every ad event as it arrives (checking it came on the main thread, during
// a frame, never from inside a call the test made).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/EngineFixture.h"
#include "platform/ads/HouseAdService.h"

namespace moto::test {

// Stands in for the UI, which empties the overlay at the start of each frame.
class OverlayClearer : public EngineSystem {
 public:
  explicit OverlayClearer(Engine& e) : engine_(e) {}
  void BeginFrame() override { engine_.overlay().Clear(); }

 private:
  Engine& engine_;
};

// Feeds the input of the next frame the way a device does: after the frame
// has begun, before the ads look at it.
class ScriptedDevice : public EngineSystem {
 public:
  explicit ScriptedDevice(Engine& e) : engine_(e) {}
  void BeginFrame() override {
    if (next) std::exchange(next, {})(engine_.input());
  }
  std::function<void(Input&)> next;

 private:
  Engine& engine_;
};

class HouseAdsTest : public ::testing::Test {
 protected:
  LogCapture logs;
  Engine engine{EngineConfig{.dataDir = "", .seed = 7, .headless = false}};
  HouseAdService& ads = HouseAdService::Install(engine, Quick());
  ScriptedDevice& device = engine.AddSystem<ScriptedDevice>(100, engine);
  std::vector<std::string> events;
  bool offMainThread = false;
  bool nested = false;

  // Nothing to wait for, nobody closes the panels unless the test does.
  static HouseAdSettings Quick() {
    HouseAdSettings s;
    s.fillRate = 1.0f;
    s.loadSeconds = 0.0f;
    s.closeDelaySeconds = 0.0f;
    s.videoSeconds = 0.0f;
    return s;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  // One frame with this input; the keys and buttons are let go on the next.
  void Press(std::function<void(Input&)> press) {
    device.next = std::move(press);
    engine.Frame(kFrame);
    device.next = [](Input& in) {
      in.SetKey(KeyCode::Escape, false);
      in.SetMouseButton(0, false);
      in.SetTouches({});
    };
  }
  void PressEscape() {
    Press([](Input& in) { in.SetKey(KeyCode::Escape, true); });
  }

  void Watch(InterstitialAd& ad) {
    ad.OnAdLoaded.Subscribe([this] { Note("loaded"); });
    ad.OnAdFailedToLoad.Subscribe([this](const std::string& m) { Note("failed:" + m); });
    ad.OnAdOpening.Subscribe([this] { Note("opening"); });
    ad.OnAdClosed.Subscribe([this] { Note("closed"); });
    ad.OnAdLeavingApplication.Subscribe([this] { Note("left"); });
  }
  void Watch(RewardBasedVideoAd& ad) {
    ad.OnAdLoaded.Subscribe([this] { Note("loaded"); });
    ad.OnAdFailedToLoad.Subscribe([this](const std::string& m) { Note("failed:" + m); });
    ad.OnAdOpening.Subscribe([this] { Note("opening"); });
    ad.OnAdStarted.Subscribe([this] { Note("started"); });
    ad.OnAdRewarded.Subscribe([this](const AdReward& r) { Note(Str("rewarded:", r.type, ":", r.amount)); });
    ad.OnAdClosed.Subscribe([this] { Note("closed"); });
    ad.OnAdLeavingApplication.Subscribe([this] { Note("left"); });
  }

  std::vector<std::string> Take() { return std::exchange(events, {}); }

 private:
  void Note(const std::string& what) {
    if (std::this_thread::get_id() != mainThread_) offMainThread = true;
    // The tests call the ads between frames: an event raised from inside
    // such a call would arrive outside a frame.
    if (!engine.inFrame()) nested = true;
    events.push_back(what);
  }
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace moto::test
