// A race started from the command line (--race N): the level selected as
// the career menu's start control would select it, the player's bike ridden
// by the driver with --bot, the run stopped at the finish or a lost race,
// and the JSON report of how it went.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "scenes/level/LevelData.h"

namespace moto {

class MBike;
class TrackShape;

struct RaceRequest {
  int level = 1;  // 0: no race of its own, only the driver on the races others start (--bot with --script)
  bool freeRide = false;
  bool bot = false;
};

class RaceSession final : public EngineSystem {
 public:
  static constexpr int kOrder = 2000;  // after every other system's end of frame

  RaceSession(Engine& engine, RaceRequest request);

  std::string SceneName() const;
  // The race has ended for the player (finished, or failed) a moment ago.
  bool done() const { return done_; }
  // {"level":..,"finished":..,...}
  std::string ReportJson() const;
  // The player's bike's flights: {"level":..,"jumps":[{"metres":..,"airtime":..,...}],...}
  std::string TelemetryJson() const;
  // The player's race clock (s) and whether the player crossed the line: a
  // replay still short of the line past the time it claims cannot match.
  float RaceClock() const;
  bool LineCrossed() const;

  void EndFrame() override;

 private:
  void Select();
  void AttachDriver();
  void Observe();
  void WatchFlight();
  float AlongTrack(const MBike& bike, float* off = nullptr) const;

  // One spell with both wheels off the ground.
  struct Flight {
    float metres = 0.0f;      // ridden from the start to the take-off
    float along = 0.0f;       // m along the track's centre line at the take-off
    float off = 0.0f;         // m from the centre line there (beyond half the width: off the track)
    float time = 0.0f;        // s of race time at the take-off
    float airtime = 0.0f;     // s of game time
    float takeoffKmh = 0.0f;  // road speed at the take-off
    float height = 0.0f;      // m the bike rose above its take-off
  };

  Engine& engine_;
  RaceRequest request_;
  bool selected_ = false;
  int drivenScene_ = 0;
  bool finished_ = false, failed_ = false, done_ = false;
  float time_ = 0.0f;
  int stars_ = 0, coins_ = 0, crashes_ = 0;
  long frames_ = 0;
  std::vector<Flight> flights_;
  float ridden_ = 0.0f;  // m since the start
  bool flying_ = false;
  float takeoffY_ = 0.0f;
  std::optional<LevelData> level_;           // the race's level, for the telemetry's features
  std::shared_ptr<const TrackShape> track_;  // its centre line, to place the flights on
  float afterEnd_ = 0.0f;                    // s of game time since the end, so the result panel opens
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// The systems a headless race runs with, as the game's headless run adds
// them less input and the back-end: the race session for `request`, sound,
// UI, the house ads and the renderer (which keeps only the cameras' volumes).
// The scenes must be registered first.
RaceSession& AddHeadlessRace(Engine& engine, const RaceRequest& request);

}  // namespace moto
