// The result card's speed plot from a ghost trace: speeds over equal shares
// of the distance ridden, the countdown's standstill and a restart's jump
// left out; and the gap to the best as the card writes it.
#include <gtest/gtest.h>

#include <functional>

#include "race/RunPlot.h"

namespace moto {
namespace {

using replay::GhostTrack;

constexpr float kSample = 0.02f * float(GhostTrack::kEverySteps);  // s between two poses

// A trace along x from per-sample speeds (m/s); a negative entry is a jump
// of that many metres back (a restart).
GhostTrack TraceOf(const std::vector<float>& speeds) {
  GhostTrack t;
  t.level = "lvl1";
  Vec3 at(0.0f);
  t.positions.push_back(at);
  for (float v : speeds) {
    at.x += v < 0.0f ? v : v * kSample;
    t.positions.push_back(at);
  }
  t.rotations.assign(t.positions.size(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  return t;
}

std::vector<float> Repeat(std::vector<float> v, int times, float value) {
  v.insert(v.end(), static_cast<std::size_t>(times), value);
  return v;
}

struct PlotCase {
  const char* what;
  std::vector<float> speeds;
  // The speed the line should read at a share's middle (along 0..1).
  std::function<float(float along)> expected;
};

TEST(RunPlot, SpeedsFollowTheDistanceRidden) {
  // clang-format off
  const PlotCase cases[] = {
    // One pace all the way: a flat line.
    {"steady", Repeat({}, 400, 12.0f), [](float) { return 12.0f; }},
    // Three seconds of countdown at the line do not drag the start down.
    {"countdown first", Repeat(Repeat({}, 30, 0.0f), 400, 12.0f), [](float) { return 12.0f; }},
    // 5 m/s for 200 samples covers a fifth of the 500 m; then 20 m/s.
    {"slow then fast", Repeat(Repeat({}, 200, 5.0f), 200, 20.0f),
     [](float a) { return a < 0.2f ? 5.0f : 20.0f; }},
    // A restart's jump back 40 m is no distance and no speed.
    {"restart jump", Repeat(Repeat(Repeat({}, 200, 10.0f), 1, -40.0f), 200, 10.0f),
     [](float) { return 10.0f; }},
  };
  // clang-format on
  for (const PlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SpeedPoint> line = SpeedAlongTrack(TraceOf(c.speeds));
    ASSERT_EQ(line.size(), std::size_t(kPlotPoints));
    for (std::size_t k = 0; k < line.size(); ++k) {
      EXPECT_NEAR(line[k].along, (float(k) + 0.5f) / float(kPlotPoints), 1e-5f);
      // The share across the change of pace holds some of each.
      if (std::abs(line[k].along - 0.2f) < 1.0f / kPlotPoints) continue;
      EXPECT_NEAR(line[k].speed, c.expected(line[k].along), 0.05f) << "share " << k;
    }
  }
}

TEST(RunPlot, ATraceThatNeverMovesHasNoLine) {
  EXPECT_TRUE(SpeedAlongTrack(TraceOf({})).empty());
  EXPECT_TRUE(SpeedAlongTrack(TraceOf(Repeat({}, 50, 0.0f))).empty());
  EXPECT_TRUE(SpeedAlongTrack(TraceOf(Repeat({}, 50, 9.0f)), 0).empty());
}

TEST(RunPlot, TheGapToTheBestReadsInSignedHundredths) {
  // clang-format off
  const struct { float time, best; const char* text; } cases[] = {
    {61.234f, 60.0f, "+1.23"},  // slower
    {59.55f, 60.0f, "-0.45"},   // faster
    {60.0f, 60.0f, "+0.00"},    // level: never "-0.00"
    {60.004f, 60.0f, "+0.00"},  // under a hundredth rounds to level
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(GapToBest(c.time, c.best), c.text) << c.time << " vs " << c.best;
}

}  // namespace
}  // namespace moto
