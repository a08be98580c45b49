// Tuning of the house ads, the desktop's own ad service: how often a load
// fills, how long things take, and what the panels promote. Tests set these
// to make loads fail or to take time out of the picture.
#pragma once

#include <string>
#include <vector>

#include "common/MathTypes.h"

namespace moto {

// One full-screen panel: a bike of the garage or a level of the game.
struct HouseAdCreative {
  enum class Subject { Bike, Level };
  Subject subject = Subject::Bike;
  std::string title;
  std::string subtitle;
  Color backdrop{0.9f, 0.35f, 0.1f, 1.0f};
  Color accent{1.0f, 0.85f, 0.2f, 1.0f};  // title band edge, progress bar, bike body
};

struct HouseAdSettings {
  // Share of loads that fill, 0 .. 1; the rest fail with noFillMessage.
  float fillRate = 0.9f;
  // Real seconds from a load to its loaded or failed event.
  float loadSeconds = 1.0f;
  // Real seconds an interstitial stays up before it may be closed.
  float closeDelaySeconds = 3.0f;
  // Real seconds a rewarded video plays before it pays.
  float videoSeconds = 6.0f;
  // When not empty, every load fails with this message, whatever the fill rate.
  std::string forcedFailure;
  std::string noFillMessage = "No fill";
  // Closes every ad as soon as it may (an interstitial after its delay, a
  // video once it has paid), as a player in a hurry would.
  bool autoClose = false;
  // What the service reports for a finished video; the game pays what it likes.
  std::string rewardType = "coins";
  double rewardAmount = 1.0;
  // Shown in turn, one per ad shown.
  std::vector<HouseAdCreative> creatives = DefaultCreatives();

  static std::vector<HouseAdCreative> DefaultCreatives();
  // Runs without a window: nothing to wait for and nobody to press close.
  static HouseAdSettings Headless();
};

}  // namespace moto
