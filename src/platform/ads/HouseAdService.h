// The desktop's ad service: house ads, full-screen panels of our own that
// promote the game's bikes and levels. Loads take a moment and can fail by
// the fill rate; an interstitial may be closed after a short delay; the
// rewarded "video" runs for a few seconds and pays only if it runs to the
// end. The player closes a panel with its close button (mouse or touch) or
// Escape.
//
// It is an engine system rather than a component: it must outlive every
// scene, run on real time while the game is paused (it pauses nothing
// itself; the game sets the time scale on the events), read the input after
// the devices have reported, and draw after the UI so the panel covers it.
// Its frame: BeginFrame advances loads and the panel, then delivers the
// events due, in the order they happened; Render draws the panel.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdPainter.h"
#include "platform/ads/HouseAdPanel.h"
#include "platform/ads/HouseAdSettings.h"
#include "platform/core/Random.h"

namespace moto {

class HouseInterstitialAd;
class HouseRewardBasedVideoAd;

class HouseAdService final : public AdService {
 public:
  // After the UI draws (900), before the renderer (1000 and up).
  static constexpr int kOrder = 950;
  // Adds the service once; a headless engine gets HouseAdSettings::Headless().
  static HouseAdService& Install(Engine& engine);
  // Adds the service, or gives the installed one these settings.
  static HouseAdService& Install(Engine& engine, const HouseAdSettings& settings);

  HouseAdService(Engine& engine, HouseAdSettings settings);
  ~HouseAdService() override;

  void Initialize(const std::string& applicationId) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardBasedVideoAd> GetRewardBasedVideo() override;

  void BeginFrame() override;
  void Render() override;

  // May change at any time; loads and panels read it as they go.
  HouseAdSettings& settings() { return settings_; }
  // Draws the panels' texts; the UI sets it. Without it panels show shapes only.
  HouseAdTextPainter textPainter;

  bool adOnScreen() const { return panel_ && panel_->opened(); }
  bool initialized() const { return initialized_; }
  const std::string& applicationId() const { return applicationId_; }
  // The last request any ad loaded with, and how many loads were asked for.
  const AdRequest& lastRequest() const { return lastRequest_; }
  int requestCount() const { return requestCount_; }

 private:
  friend class HouseInterstitialAd;
  friend class HouseRewardBasedVideoAd;

  void NoteRequest(const AdRequest& request);
  // "" when the load fills, else why it failed.
  std::string DecideFill();
  // Runs `delivery` in the next delivery of events, never at once.
  void Post(std::function<void()> delivery);
  // False (and a log line) when another ad is up or about to be.
  bool Present(HouseAdPanel::Kind kind, bool testAd, HouseAdPanelEvents events);

  void AdvanceLoads(float realSeconds);
  void AdvancePanel(float realSeconds);
  bool PlayerPressedClose();
  void DeliverEvents();

  Engine& engine_;
  HouseAdSettings settings_;
  Random random_;  // its own stream: ads never shift the race's random numbers
  std::shared_ptr<HouseRewardBasedVideoAd> video_;
  std::vector<std::weak_ptr<HouseInterstitialAd>> interstitials_;
  std::optional<HouseAdPanel> panel_;
  std::vector<std::function<void()>> pending_;
  std::string applicationId_;
  bool initialized_ = false;
  AdRequest lastRequest_;
  int requestCount_ = 0;
  int shownCount_ = 0;
};

}  // namespace moto
