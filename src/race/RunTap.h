// The player's run, step by step: records the controls of every fixed step
// (rounded to what a replay file holds, so the run and its replay ride the
// same) and keeps the run when it ends; or, when a replay was asked for,
// rides that replay's controls instead of the player's.
#pragma once

#include <cstdint>

#include "bike/ControlTap.h"
#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace moto {

class MBike;
class denemeFinishv2;
class oynamaEkranYonetim;

class RunTap : public ControlTap {
 public:
  // What the scene knows of the race, set by its builder.
  uint64_t levelHash = 0;      // the level as built: terrain heights and path
  uint64_t catalogueHash = 0;  // the catalogue entries of every bike raced
  Ref<denemeFinishv2> finish;
  Ref<oynamaEkranYonetim> screen;

  void Tap(MBike& bike, StepInput& input) override;
  void Update() override;
  void OnDestroy() override;

  bool playing() const { return mode_ == Mode::Play; }
  // The run has ended (finished, lost or left); its result is the replay
  // system's lastRun.
  bool ended() const { return ended_; }
  const MBike* bike() const { return bike_.get(); }
  const replay::Replay& run() const { return run_; }
  // Fixed steps of this scene the player's bike has taken.
  std::size_t StepsRidden() const;
  // Where the bike has been so far: the run's ghost.
  const replay::GhostTrack& ghost() const { return ghost_; }

 private:
  enum class Mode { Unset, Record, Play };
  void Begin(MBike& bike, const StepInput& input);
  void Record(StepInput& input);
  void Play(StepInput& input);
  void End(bool finished, bool lost, float raceTime);
  void Trace(const MBike& bike);

  Mode mode_ = Mode::Unset;
  replay::Replay run_;
  replay::GhostTrack ghost_;
  std::size_t next_ = 0;  // playing: the next recorded step
  Ref<MBike> bike_;
  bool ended_ = false;
};

}  // namespace moto
