/*
 * Turns recorded positions into a speed curve over distance and draws the run's curve against the
 * best one. SpeedAlongTrack measures the ridden distance, splits it into equal shares and divides
 * each share's metres by its seconds. RunPlotPanel loads the stored best in Start, waits in Update
 * until the run has ended, then fills the view and the gap text once. RunPlotView only draws the
 * points it was given.
 */
#include "race/RunPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Overlay.h"
#include "platform/ui/GlyphAtlas.h"
#include "race/RunTap.h"
#include "replay/ReplaySystem.h"

namespace moto {

namespace {

struct Share {
  float distance = 0.0f;  // m
  float seconds = 0.0f;
};

// Each segment between two samples goes whole into the share its middle
// falls in: segments are a metre or two, shares tens of metres.
std::vector<Share> Shares(const replay::GhostTrack& trace, float total, int points) {
  std::vector<Share> shares(static_cast<std::size_t>(points));
  const float dt = trace.stepSeconds * float(replay::GhostTrack::kEverySteps);
  float ridden = 0.0f;
  for (std::size_t i = 1; i < trace.positions.size(); ++i) {
    const float d = glm::distance(trace.positions[i - 1], trace.positions[i]);
    // Jumps faster than the teleport limit are left out, and so is standing still before the first
    // movement, which would drag down the first share. Standing still later does count and lowers
    // the speed there.
    if (d / dt > kTeleportSpeed || (ridden == 0.0f && d == 0.0f)) continue;
    // With 100 m in 10 shares, a segment from 48 to 51 m has its middle at 49.5 m and goes into
    // share 4. The upper bound is needed when the bike stands at the very end: there the result
    // would be 10, one past the last share.
    const int k = std::min(points - 1, static_cast<int>((ridden + 0.5f * d) / total * float(points)));
    shares[static_cast<std::size_t>(k)].distance += d;
    shares[static_cast<std::size_t>(k)].seconds += dt;
    ridden += d;
  }
  return shares;
}

// The teleport test must match the one in Shares; otherwise the distances added there would not
// sum to this total and segments would land in the wrong shares.
float RiddenDistance(const replay::GhostTrack& trace) {
  const float dt = trace.stepSeconds * float(replay::GhostTrack::kEverySteps);
  float total = 0.0f;
  for (std::size_t i = 1; i < trace.positions.size(); ++i) {
    const float d = glm::distance(trace.positions[i - 1], trace.positions[i]);
    if (d / dt <= kTeleportSpeed) total += d;
  }
  return total;
}

}  // namespace

std::vector<SpeedPoint> SpeedAlongTrack(const replay::GhostTrack& trace, int points) {
  const float total = RiddenDistance(trace);
  // Shares divides by the total and indexes up to points - 1, so both have to be positive before
  // it is called. The negated comparisons also reject NaN.
  if (points < 1 || !(total > 0.0f) || !(trace.stepSeconds > 0.0f)) return {};
  const std::vector<Share> shares = Shares(trace, total, points);
  std::vector<SpeedPoint> line;
  line.reserve(shares.size());
  float last = 0.0f;
  for (std::size_t k = 0; k < shares.size(); ++k) {
    // A share a long segment jumped over keeps the speed before it.
    if (shares[k].seconds > 0.0f) last = shares[k].distance / shares[k].seconds;
    line.push_back({(float(k) + 0.5f) / float(points), last});
  }
  return line;
}

std::string GapToBest(float time, float best) {
  // Rounding comes first so that the zero test below sees what will be printed: -0.004 rounds to
  // negative zero, which is replaced and shown as "+0.00" instead of "-0.00".
  const float gap = std::round((time - best) * 100.0f) / 100.0f;
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", gap == 0.0f ? 0.0f : gap);
  return text;
}

// Lines of flat steps joined by upright ones: only upright quads, so the
// overlay's rectangles draw them, crisp at every size.
void RunPlotView::Draw(UiDrawContext& context) const {
  Vec2 min, max;
  CanvasRectToScreen(context.canvas, canvasRect(), min, max);
  const Vec2 white = context.atlas.whiteUv();
  const auto& atlas = context.atlas.image();
  context.list.AddQuad(min, max, white, white, frameColor, atlas);
  // The fastest point at three quarters of the height: the key above it.
  float top = 1.0f;
  // Both lines share one scale, so their heights can be compared. A top speed of 30 gives top = 40
  // and is drawn at 0.75 of the height; starting from 1 keeps the division valid when both lines
  // are empty.
  for (const auto* line : {&run, &best})
    for (const SpeedPoint& p : *line) top = std::max(top, p.speed / 0.75f);
  const float w = std::max(1.0f, lineWidth);
  // Screen y grows downwards, so speed 0 lies at max.y.
  auto y = [&](float speed) { return max.y - (max.y - min.y) * std::clamp(speed / top, 0.0f, 1.0f); };
  auto drawLine = [&](const std::vector<SpeedPoint>& line, const Color& colour) {
    const float share = line.empty() ? 0.0f : (max.x - min.x) / float(line.size());
    for (std::size_t k = 0; k < line.size(); ++k) {
      const float x0 = min.x + share * float(k), yk = y(line[k].speed);
      context.list.AddQuad({x0, yk - 0.5f * w}, {x0 + share, yk + 0.5f * w}, white, white, colour, atlas);
      if (k == 0) continue;
      const float yp = y(line[k - 1].speed);
      // The upright quad reaches half a line width past both steps, which closes the corners.
      context.list.AddQuad({x0 - 0.5f * w, std::min(yp, yk) - 0.5f * w},
                           {x0 + 0.5f * w, std::max(yp, yk) + 0.5f * w}, white, white, colour, atlas);
    }
  };
  // The best goes first so that the current run stays on top where they cross.
  drawLine(best, bestColor);
  drawLine(run, runColor);
}

// Without a store both best values stay empty: the plot then shows the run alone and the gap text
// is blank. A best that did not finish can still give a curve, but no time to compare with.
void RunPlotPanel::Start() {
  const std::optional<replay::ReplayStore> store = replay::ReplaySystem::Of(engine()).store();
  if (!store) return;
  const std::string level = engine().scenes().activeSceneName();
  bestGhost_ = store->Ghost(level);
  if (std::optional<replay::Replay> best = store->Best(level); best && best->info.finished)
    bestTime_ = best->info.raceTime;
}

// The card is shown at the end of the run; its first frame fills it.
void RunPlotPanel::Update() {
  const RunTap* run = tap.get();
  // Nothing is filled until the run has ended, and filled_ keeps later frames from computing the
  // curves again.
  if (filled_ || !run || !run->ended()) return;
  filled_ = true;
  const replay::ReplaySystem* system = engine().GetSystem<replay::ReplaySystem>();
  const float time = system && system->lastRun ? system->lastRun->info.raceTime : 0.0f;
  if (RunPlotView* v = view.get()) {
    v->run = SpeedAlongTrack(run->ghost());
    v->best = bestGhost_ ? SpeedAlongTrack(*bestGhost_) : std::vector<SpeedPoint>{};
  }
  if (Text* text = gapText.get()) {
    // A gap needs a finished run and a finished best; otherwise the text is empty and its caption
    // is hidden below. Equalling the best time counts as ahead.
    const bool finished = system && system->lastRun && system->lastRun->info.finished;
    text->text = finished && bestTime_ ? GapToBest(time, *bestTime_) : "";
    text->color = finished && bestTime_ && time <= *bestTime_ ? Color{0.35f, 0.95f, 0.45f, 1.0f}
                                                              : Color{1.0f, 0.45f, 0.4f, 1.0f};
    if (GameObject* caption = gapCaption.get()) caption->SetActive(!text->text.empty());
  }
}

}  // namespace moto
