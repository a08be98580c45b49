// Level 1 ridden the way a player rides it, through the race scene's own
// inputs: a script holds the throttle while a simple rule steers at the path
// ahead (no computer driver on the bike), and the race ends with a result.
// And a finish that counts wherever the bike crosses the line: through the
// arch, beside its posts, or out on the shoulders beyond the trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceRun.h"
#include "common/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/level/LevelSource.h"

namespace moto::test {
namespace {

// The rule: steer at the node 10 m ahead, full lock past 20 degrees of
// bearing, the throttle held by the script all the way; press restart
// when stuck.
TEST(RideLevel, ThrottleFromTheScriptAndARuleSteeringFinishLevelOne) {
  RaceRun run("lvl1", "axis Vertical 1\nwait 100000\n");
  ASSERT_TRUE(run.Ready());
  Input& in = run.engine->input();
  run.RunToStart();
  MBike& bike = *run.bike;
  float stuck = 0.0f, raceTime = 0.0f;
  int restarts = 0;
  while (!run.screen->isFinish && raceTime < 240.0f) {
    const Vec3 p = bike.transform().position();
    int k = run.tracker().pathindex + 1;
    while (glm::length(run.Node(k) - p) < 10.0f && k < run.tracker().pathindex + 20) ++k;
    const Vec3 local = bike.transform().InverseTransformPoint(run.Node(k));
    const float bearing = std::atan2(local.x, local.z) * 57.2957795f;
    in.SetAxis("Horizontal", "rule", std::clamp(bearing / 20.0f, -1.0f, 1.0f));
    stuck = bike.bikeSpeed < 3.0f ? stuck + 0.02f : 0.0f;
    if (stuck > 3.0f) {
      in.SetButton("Fire1", "rule", true);
      run.engine->Frame(kFrame);
      in.SetButton("Fire1", "rule", false);
      stuck = 0.0f;
      ++restarts;
    }
    run.engine->Frame(kFrame);
    raceTime += 0.02f;
  }
  EXPECT_TRUE(run.screen->isFinish) << "at node " << run.tracker().pathindex << " of "
                                    << run.tracker().path.size() << " after " << raceTime << " s";
  EXPECT_LE(restarts, 1);
  EXPECT_LT(raceTime, 200.0f);
}

// Brought a few nodes before the end of the lap at a lateral offset and
// ridden straight on: beside the arch's posts (5.5 m out) and beyond the
// trigger's end (the last node's plane counts there) the race is finished.
TEST(RideLevel, FinishCountsThroughAndBesideTheArch) {
  struct Row {
    float lateral;  // metres to the right of the path
    const char* what;
  } rows[] = {
      {0.0f, "through the arch"},
      {-7.0f, "left of the arch"},
      {7.0f, "right of the arch"},
      {-19.0f, "beyond the trigger on the left"},
      {19.0f, "beyond the trigger on the right"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    RaceRun run("lvl1");
    ASSERT_TRUE(run.Ready());
    run.RunToStart();
    AiMotorv3& t = run.tracker();
    const int n = static_cast<int>(t.path.size());
    const Vec3 a = run.Node(n - 5), b = run.Node(n - 4);
    const Vec3 f = glm::normalize(Vec3(b.x - a.x, 0.0f, b.z - a.z));
    const Vec3 right(f.z, 0.0f, -f.x);
    MBike& bike = *run.bike;
    Rigidbody& body = *bike.rb;
    const Vec3 at = a + right * r.lateral + Vec3(0.0f, 1.0f, 0.0f);
    bike.transform().SetPositionAndRotation(at, LookRotation(f));
    body.SetVelocity(f * 8.0f);
    body.SetAngularVelocity(Vec3(0.0f));
    t.pathindex = n - 5;
    bool wrapped = false;
    for (int i = 0; i < 600 && !run.screen->isFinish; ++i) {
      // Straight on along the path's last direction, at a walking pace.
      bike.transform().SetRotation(LookRotation(f));
      body.SetVelocity(f * 8.0f + Vec3(0.0f, std::min(body.velocity().y, 0.0f), 0.0f));
      body.SetAngularVelocity(Vec3(0.0f));
      run.engine->Frame(kFrame);
      wrapped = wrapped || t.currentPathObjv2 == 0;
    }
    EXPECT_TRUE(run.screen->isFinish);
    EXPECT_TRUE(t.isFinishLine);
    EXPECT_FALSE(wrapped) << "progress went back to the first node";
  }
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// Nearest distance, flat, from a point to the path's nodes.
float OffPath(const RaceRun& run, const Vec3& p) {
  float best = 1e9f;
  for (const auto& n : run.tracker().path) {
    const Vec3 d = n->position() - p;
    best = std::min(best, std::sqrt(d.x * d.x + d.z * d.z));
  }
  return best;
}

// Ridden off the track at an angle, the bike meets the fence 5.7 m out
// (level 1: 9 m wide, the fence 1.2 m beyond the edge): it is turned back
// and slowed, and it is not thrown off; glancing off it, it rides on.
TEST(CourseEdges, TheFenceTurnsABikeBackAndTheWorldsEdgeHoldsIt) {
  struct Row {
    const char* what;
    bool toTheEdge;  // else at the fence beside the track
    float kmh;
    float degrees;  // heading off the path's direction, to the right
    bool glancing;  // rides on along the fence (head on it stops against it)
  } rows[] = {
      {"into the fence at a shallow angle", false, 60.0f, 25.0f, true},
      {"into the fence head on", false, 40.0f, 80.0f, false},
      {"at the world's edge", true, 90.0f, 0.0f, false},
  };
  const LevelLoadResult level = LevelForScene({LevelKind::Career, 1});
  ASSERT_TRUE(level.level) << level.error;
  const float size = level.level->terrain.size;  // the world's far edge in x
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    RaceRun run("lvl1");
    ASSERT_TRUE(run.Ready());
    run.RunToStart();
    MBike& bike = *run.bike;
    const int n = static_cast<int>(run.tracker().path.size());
    const Vec3 a = run.Node(n / 3), b = run.Node(n / 3 + 1);
    Vec3 at = a + Vec3(0.0f, 0.5f, 0.0f), f = glm::normalize(Vec3(b.x - a.x, 0.0f, b.z - a.z));
    if (r.toTheEdge) {  // 20 m from the edge, riding straight at it
      at = Vec3(size - 20.0f, 0.0f, 300.0f);
      f = kRight;
    }
    const Vec3 dir = glm::angleAxis(r.degrees * kDeg2Rad, kUp) * f;
    if (r.toTheEdge) at.y = 60.0f;  // dropped onto the ground there
    bike.transform().SetPositionAndRotation(at, LookRotation(dir));
    run.engine->Frame(kFrame);
    bike.rb->SetVelocity(dir * (r.kmh / 3.6f));
    float farthest = 0.0f, edge = 0.0f;
    for (int i = 0; i < 150; ++i) {
      run.engine->input().SetAxis("Vertical", "rule", 0.3f);
      run.engine->Frame(kFrame);
      farthest = std::max(farthest, OffPath(run, bike.transform().position()));
      edge = std::max(edge, bike.transform().position().x);
    }
    EXPECT_FALSE(bike.crashed);
    if (r.toTheEdge) {
      EXPECT_LT(edge, size - 3.0f);  // turned back inside the 4 m boundary
    } else {
      EXPECT_LT(farthest, 4.5f + 1.2f + 1.0f);
      if (r.glancing) {
        EXPECT_GT(bike.bikeSpeed, 3.0f);  // slowed, not stopped dead
      }
    }
  }
}

// Throttle only from the start, the bars left alone: the bike runs wide at
// every bend and rides along the fence, through the lap to the line. It
// never gets past the fence (5.7 m from the path) by more than the edge's
// give; on the outside of the tight bends, where the pieces stand farther
// apart than along the centreline, it got out through the gaps.
TEST(CourseEdges, ThrottleOnlyStaysInsideTheCourse) {
  const float rows[] = {1.0f, 0.8f, 0.6f};  // the throttle held, each a different line along the fence
  for (float throttle : rows) {
    SCOPED_TRACE(testing::Message() << "throttle " << throttle);
    RaceRun run("lvl1", "axis Vertical " + std::to_string(throttle) + "\nwait 100000\n");
    ASSERT_TRUE(run.Ready());
    run.RunToStart();
    float farthest = 0.0f;
    for (int i = 0; i < 200 * 50 && !run.screen->isFinish; ++i) {
      run.engine->Frame(kFrame);
      farthest = std::max(farthest, OffPath(run, run.bike->transform().position()));
    }
    EXPECT_TRUE(run.screen->isFinish) << "at node " << run.tracker().pathindex;
    // Within the edge's give (the nodes 4 m apart add a little); through
    // the gaps it reached 7.8-8.4 m.
    EXPECT_LT(farthest, 4.5f + 1.2f + 1.7f) << "through the fence";
  }
}

}  // namespace
}  // namespace moto::test
