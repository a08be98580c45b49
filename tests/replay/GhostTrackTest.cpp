// The ghost file keeps a run's poses and node times, refuses damage, and
// answers where the ghost is between its samples.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Files.h"
#include "replay/GhostTrack.h"
#include "replay/ReplayStore.h"

namespace moto::replay {
namespace {

// Sample i sits at z = 2i, so a test can work out the expected position by hand. The -1 in the
// node times stands for a node that was not reached, and TimeAtNode gives no time for it.
GhostTrack Straight(std::size_t samples) {
  GhostTrack g;
  g.level = "lvl2";
  for (std::size_t i = 0; i < samples; ++i) {
    g.positions.push_back(Vec3(0.0f, 1.0f, 2.0f * static_cast<float>(i)));
    g.rotations.push_back(glm::angleAxis(0.01f * static_cast<float>(i), Vec3(0, 1, 0)));
  }
  g.nodeTimes = {0.0f, 1.5f, -1.0f, 3.25f};
  return g;
}

TEST(GhostTrack, RoundTripsAndAnswersBetweenSamples) {
  const GhostTrack g = Straight(1000);
  const std::optional<GhostTrack> back = DecodeGhost(EncodeGhost(g));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, "lvl2");
  EXPECT_EQ(back->positions, g.positions);
  EXPECT_EQ(back->nodeTimes, g.nodeTimes);
  Vec3 p;
  Quat q;
  struct Case {
    float step, z;
  };
  // The expected values mean one sample every five steps: step 5 is sample 1 at z 2, and step 7.5
  // is halfway to sample 2, so z 3. Steps outside the run hold the nearest end: -3 gives the first
  // sample, 1e7 the last, number 999 at z 1998.
  const Case cases[] = {{0.0f, 0.0f}, {5.0f, 2.0f}, {7.5f, 3.0f}, {-3.0f, 0.0f}, {1e7f, 1998.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(back->PoseAt(c.step, p, q));
    EXPECT_NEAR(p.z, c.z, 1e-4f) << "step " << c.step;
  }
  EXPECT_EQ(back->TimeAtNode(1), 1.5f);
  EXPECT_FALSE(back->TimeAtNode(2));  // never reached
  // Only four node times exist, so index 9 must give no time instead of reading past the end.
  EXPECT_FALSE(back->TimeAtNode(9));
  EXPECT_FALSE(GhostTrack{}.PoseAt(0.0f, p, q));
}

TEST(GhostTrack, DamageIsRefused) {
  const std::string good = EncodeGhost(Straight(50));
  for (std::size_t n = 0; n < good.size(); n += 7) EXPECT_FALSE(DecodeGhost(good.substr(0, n))) << n;
  for (std::size_t at = 0; at < good.size(); at += 3) {
    std::string bad = good;
    // Flipping one bit guarantees that the byte differs from the good one, whatever its value was.
    bad[at] = static_cast<char>(bad[at] ^ 0x40);
    EXPECT_FALSE(DecodeGhost(bad)) << at;
  }
}

TEST(GhostTrack, TheStoreKeepsTheBestRunsGhost) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("moto-ghosts-" + std::to_string(::getpid()))).string();
  // Clears what an earlier process with the same id may have left, since an old best would change
  // the outcome of the first Save.
  std::filesystem::remove_all(dir);
  ReplayStore store(dir);
  Replay run;
  run.info.level = "lvl2";
  run.info.finished = true;
  run.info.raceTime = 60.0f;
  const GhostTrack ghost = Straight(20);
  ASSERT_TRUE(store.Save(run, nullptr, &ghost));
  ASSERT_TRUE(store.Ghost("lvl2"));
  EXPECT_EQ(store.Ghost("lvl2")->positions.size(), 20u);
  // A slower run keeps the best's ghost.
  run.info.raceTime = 70.0f;
  // Five samples against twenty: the count alone tells which ghost was kept.
  const GhostTrack other = Straight(5);
  ASSERT_TRUE(store.Save(run, nullptr, &other));
  EXPECT_EQ(store.Ghost("lvl2")->positions.size(), 20u);
  // A damaged ghost is set aside: no ghost, the game goes on.
  ASSERT_TRUE(WriteFileAtomic(store.GhostPath("lvl2"), "MXGH broken"));
  // This read is what moves the broken file aside, so it must come before the check for the
  // .damaged file.
  EXPECT_FALSE(store.Ghost("lvl2"));
  EXPECT_TRUE(std::filesystem::exists(store.GhostPath("lvl2") + ".damaged"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace moto::replay
