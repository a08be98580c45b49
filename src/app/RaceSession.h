// A race started from the command line (--race N): the level selected as
// the career menu's start control would select it, the player's bike ridden
// by the driver with --bot, the run stopped at the finish or a lost race,
// and the JSON report of how it went.
#pragma once

#include <chrono>
#include <string>

#include "platform/core/Engine.h"

namespace moto {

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
  // The player's race clock (s) and whether the player crossed the line: a
  // replay still short of the line past the time it claims cannot match.
  float RaceClock() const;
  bool LineCrossed() const;

  void EndFrame() override;

 private:
  void Select();
  void AttachDriver();
  void Observe();

  Engine& engine_;
  RaceRequest request_;
  bool selected_ = false;
  int drivenScene_ = 0;
  bool finished_ = false, failed_ = false, done_ = false;
  float time_ = 0.0f;
  int stars_ = 0, coins_ = 0, crashes_ = 0;
  long frames_ = 0;
  float afterEnd_ = 0.0f;  // s of game time since the end, so the result panel opens
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace moto
