// A race leaves its ghost; the next race on the level rides it along: the
// ghost bike where the run's bike was, the gap at each node beside the clock.
#include <gtest/gtest.h>

#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "progress/PrefKeys.h"
#include "race/GhostRider.h"
#include "race/RunTap.h"
#include "replay/ReplaySystem.h"
#include "support/HeadlessRace.h"

namespace moto {
namespace {

using GhostTest = test::HeadlessRace;

TEST_F(GhostTest, TheSameRunRidesWithItsOwnGhost) {
  Ride(900);
  const RunTap* first = engine.FindObjectOfType<RunTap>();
  ASSERT_TRUE(first);
  const replay::GhostTrack trace = first->ghost();
  ASSERT_GE(trace.positions.size(), first->StepsRidden() / replay::GhostTrack::kEverySteps);
  ASSERT_GT(trace.nodeTimes.size(), 20u);
  // Kept as the level's ghost (as a best run keeps it), then raced again.
  std::optional<replay::ReplayStore> store = replay::ReplaySystem::Of(engine).store();
  ASSERT_TRUE(store && EnsureDir(store->dir()));
  ASSERT_TRUE(WriteFileAtomic(store->GhostPath("lvl1"), replay::EncodeGhost(trace)));
  Ride(900);
  const GhostRider* ghost = engine.FindObjectOfType<GhostRider>();
  ASSERT_TRUE(ghost && ghost->riding());
  const MBike* bike = engine.FindObjectOfType<RunTap>()->bike();
  ASSERT_TRUE(bike && ghost->model());
  // The ghost is where the trace was at this step; the same driver on the
  // same track rides close to it, and the gap reads in hundredths.
  Vec3 p;
  Quat q;
  ASSERT_TRUE(trace.PoseAt(static_cast<float>(engine.FindObjectOfType<RunTap>()->StepsRidden()), p, q));
  EXPECT_LT(glm::distance(ghost->model()->transform().position(), p), 1e-3f);
  EXPECT_LT(glm::distance(p, bike->transform().position()), 10.0f);
  const std::string gap = ghost->gapText->text;
  ASSERT_EQ(gap.size(), 5u) << gap;
  EXPECT_TRUE(gap[0] == '+' || gap[0] == '-') << gap;
  EXPECT_LT(std::abs(std::stof(gap)), 1.0f) << gap;
}

TEST_F(GhostTest, TheSettingTurnsItOff) {
  Ride(300);
  std::optional<replay::ReplayStore> store = replay::ReplaySystem::Of(engine).store();
  ASSERT_TRUE(store && EnsureDir(store->dir()));
  ASSERT_TRUE(WriteFileAtomic(store->GhostPath("lvl1"),
                              replay::EncodeGhost(engine.FindObjectOfType<RunTap>()->ghost())));
  engine.prefs().SetInt(prefkeys::kGhost, 1);
  Ride(10);
  EXPECT_FALSE(engine.FindObjectOfType<GhostRider>()->riding());
  EXPECT_EQ(engine.Find("ghostBike"), nullptr);
}

}  // namespace
}  // namespace moto
