// The ghost of the player's best run on this level: a see-through bike that
// rides that run's poses step for step, touching nothing and changing
// nothing in the race, and the gap to it at each path node beside the clock
// ("-0.45" ahead, "+1.23" behind). Off with the "ghost" setting, and never
// while a replay is being watched.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "replay/GhostTrack.h"

namespace moto {

class RunTap;

class GhostRider : public Behaviour {
 public:
  Ref<RunTap> run;    // the player's run: its steps are the ghost's clock
  Ref<Text> gapText;  // beside the clock

  // The ghost to ride instead of the level's best; otherwise the replay
  // system's leaderboard ghost when it is of this level.
  std::optional<replay::GhostTrack> chosen;

  void Start() override;
  void Update() override;

  bool riding() const { return ghost_.has_value(); }
  const GameObject* model() const { return model_.get(); }

 private:
  void BuildModel();
  void ShowGap();

  std::optional<replay::GhostTrack> ghost_;
  Ref<GameObject> model_;
  int lastNode_ = -1;
};

}  // namespace moto
