// The driver's kept path measures: the same values, to the bit, as the
// driver's own formulas on the nodes' positions now, before and after a node
// moves (a kept measure of a moved node would steer by the old path).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tracking/PathGeometry.h"

namespace moto {
namespace {

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct PathFixture : ::testing::Test {
  Engine engine;
  std::vector<Ref<Transform>> path;

  void Add(const Vec3& at) {
    GameObject& o = engine.CreateObject("node");
    o.transform().SetLocalPosition(at);
    path.emplace_back(&o.transform());
  }
  Vec3 At(int i) const {
    const int n = static_cast<int>(path.size());
    return path[static_cast<std::size_t>(((i % n) + n) % n)]->position();
  }
  // What the driver worked out at every step before the measures were kept.
  void ExpectMatches(PathGeometry& g, int i) {
    const Vec3 a = At(i), b = At(i + 1), c = At(i + 2);
    const Vec3 ab = b - a, bc = c - b;
    const float lab = Flat(ab), lbc = Flat(bc);
    const Vec3 right = lab > 1e-3f ? Vec3(ab.z / lab, 0.0f, -ab.x / lab) : Vec3(0.0f);
    const PathGeometry::Bend& m = g.BendAt(path, i);
    EXPECT_EQ(g.Position(path, i), a) << "node " << i;
    EXPECT_EQ(g.Right(path, i), right) << "node " << i;
    EXPECT_TRUE(SameBits(m.lab, lab)) << "node " << i;
    EXPECT_EQ(m.skip, lab < 1e-3f || lbc < 1e-3f) << "node " << i;
    if (m.skip) return;
    const float turn = std::abs(std::atan2(ab.x * bc.z - ab.z * bc.x, ab.x * bc.x + ab.z * bc.z));
    EXPECT_TRUE(SameBits(m.turn, turn)) << "node " << i;
    EXPECT_TRUE(SameBits(m.half, 0.5f * (lab + lbc))) << "node " << i;
    EXPECT_EQ(m.crest, ab.y / lab - bc.y / lbc > 0.25f) << "node " << i;
  }
};

TEST_F(PathFixture, KeptMeasuresFollowTheNodesAsTheyMove) {
  // clang-format off
  const Vec3 nodes[] = {
      {0, 0, 0},        // start
      {0.3f, 0.1f, 4},  // a slight bend, climbing
      {1.1f, 2.0f, 8},  // a crest: it climbs in...
      {2.5f, 0.2f, 12}, // ...and falls away after
      {2.5f, 0.2f, 12}, // a doubled node: no bend measured
      {6, 0, 13},       // a sharp turn
      {9, 0, 11},
  };
  // clang-format on
  for (const Vec3& p : nodes) Add(p);
  PathGeometry g;
  const int n = static_cast<int>(path.size());
  for (int i = -2; i < 2 * n; ++i) ExpectMatches(g, i);  // wrapping both ways
  EXPECT_TRUE(g.BendAt(path, 1).crest);
  EXPECT_TRUE(g.BendAt(path, 3).skip);

  // A node moved: every measure taken from it is taken again, at the next
  // step.
  path[3]->SetPosition(Vec3(2.0f, 5.0f, 11.0f));
  g.BeginStep();
  for (int i = 0; i < n; ++i) ExpectMatches(g, i);
  // Moved through its parent: the same.
  GameObject& group = engine.CreateObject("group");
  path[5]->SetParent(&group.transform());
  group.transform().SetPosition(Vec3(0.0f, 0.0f, 3.0f));
  g.BeginStep();
  for (int i = 0; i < n; ++i) ExpectMatches(g, i);
}

TEST_F(PathFixture, ANewPathIsMeasuredAfresh) {
  for (int i = 0; i < 5; ++i) Add(Vec3(static_cast<float>(i), 0.0f, static_cast<float>(i * i)));
  PathGeometry g;
  for (int i = 0; i < 5; ++i) ExpectMatches(g, i);
  // Another path of another length, in the same keeper.
  path.clear();
  for (int i = 0; i < 3; ++i) Add(Vec3(0.0f, static_cast<float>(i), static_cast<float>(-3 * i)));
  for (int i = 0; i < 6; ++i) ExpectMatches(g, i);
}

}  // namespace
}  // namespace moto
