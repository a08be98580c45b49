// The result card's run plot: this run's time against the player's best
// (+/-) and their speeds over the track's length, from the two runs' ghost
// traces, drawn as two lines by the UI. One self-contained widget: the card
// places it once and it fills itself when the run ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "replay/GhostTrack.h"

namespace moto {

class RunTap;

// One point of a speed line: `along` the middle of its share of the run's
// distance (0 start, 1 finish), `speed` the mean over that share, m/s.
struct SpeedPoint {
  float along = 0.0f;
  float speed = 0.0f;
};

constexpr int kPlotPoints = 48;
// Faster than this between two samples is a restart's jump back to the
// track, not riding: m/s (250 km/h).
constexpr float kTeleportSpeed = 70.0f;

// The trace's speed over its length in `points` equal shares of the
// distance ridden; the standstill before the first move is left out, and a
// restart's jump adds no distance. Empty for a trace that never moves.
std::vector<SpeedPoint> SpeedAlongTrack(const replay::GhostTrack& trace, int points = kPlotPoints);

// "+1.23" slower than the best, "-0.45" faster, in hundredths.
std::string GapToBest(float time, float best);

// The two lines in the widget's rectangle: the best run under this run.
class RunPlotView : public Graphic {
 public:
  std::vector<SpeedPoint> run, best;
  Color runColor{1.0f, 0.45f, 0.05f, 1.0f};
  Color bestColor{0.55f, 0.75f, 1.0f, 0.9f};
  Color frameColor{1.0f, 1.0f, 1.0f, 0.10f};
  float lineWidth = 3.0f;  // px

  RunPlotView() { raycastTarget = false; }
  void Draw(UiDrawContext& context) const override;
};

// Fills the plot and the gap when the player's run ends: the best run is
// the one kept when this race began (a new best replaces it at the end).
class RunPlotPanel : public Behaviour {
 public:
  Ref<RunTap> tap;
  Ref<RunPlotView> view;
  Ref<Text> gapText;           // "+1.23" / "-0.45" beside the plot; "" with no best yet
  Ref<GameObject> gapCaption;  // "vs best" under it, shown only with a gap

  void Start() override;
  void Update() override;

  bool filled() const { return filled_; }

 private:
  std::optional<replay::GhostTrack> bestGhost_;
  std::optional<float> bestTime_;  // s
  bool filled_ = false;
};

}  // namespace moto
