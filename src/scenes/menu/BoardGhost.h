// A leaderboard entry's run as a ghost: the career panel's GHOST opens a card
// over the board that steps through its rows; a verified time's run is
// fetched, checked to be of this level and this build's race simulation,
// ridden once unseen to trace its ghost, then raced against or watched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace moto {

class singleMenu_yonetim;

class BoardGhost : public Behaviour {
 public:
  static constexpr int kRows = 10;

  Ref<singleMenu_yonetim> menu;  // its `levelnumber` is the board shown
  Ref<GameObject> card;          // over the board while a ghost is chosen
  Ref<Text> title;
  Ref<Text> status;  // what happens, or why not, in one line
  Ref<GameObject> raceButton, watchButton;
  Ref<GameObject> openButton;  // GHOST: shown while the board shown has a verified time

  // Exposes "Open", "Previous", "Next", "Row0".."Row9", "RaceGhost",
  // "WatchGhost", "Close".
  BoardGhost();
  void Start() override;
  void Update() override;

  // The card on the board's first verified row (else its first row).
  void Open();
  // The run of row `row` (0-9) of the board shown, if it is a verified time.
  void ChooseRow(int row);
  // The run of `playerId`'s time on career level `level`, from the back-end.
  void Fetch(int level, const std::string& playerId, const std::string& name);
  // The fetched run's bytes: checked now, traced on the next frame (after
  // the card has said so).
  void Take(int level, std::string_view bytes);
  // Races the level against the ghost / watches its run; false when no
  // ghost is ready.
  bool RaceGhost();
  bool WatchGhost();
  void Close();

  bool ready() const { return ghost_.has_value(); }
  const std::optional<replay::GhostTrack>& ghost() const { return ghost_; }

 private:
  void Say(const std::string& line);
  bool BoardHasRun() const;
  void Trace();

  int level_ = 0;
  int row_ = 0;
  unsigned asked_ = 0;  // replies to an earlier choice are dropped
  bool tracePending_ = false;
  std::optional<replay::Replay> run_;
  std::optional<replay::GhostTrack> ghost_;
};

}  // namespace moto
