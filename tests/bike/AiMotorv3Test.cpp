// The path tracker: pre-race respawn point, the 30-node window, ties, the
// hold at the last node, the time stamps and the run-out past the line.
#include <gtest/gtest.h>

#include "support/BikeCourse.h"

namespace moto::test {
namespace {

class TrackerTest : public ::testing::Test {
 protected:
  BikeCourse course{false};
  MBike& bike = course.AddBike("Bike", false);
  AiMotorv3& tracker() { return *bike.aiScript; }
  // Puts the (kinematic, pre-release) bike at z and steps once.
  void PlaceAt(float z) {
    bike.rb->SetKinematic(true);
    bike.transform().SetPosition(Vec3(0, 0.35f, z));
    course.Frames(1);
  }
};

TEST_F(TrackerTest, BeforeTheStartTheRespawnIsTheFirstNodeFacingTheSecond) {
  course.Frames(3);
  EXPECT_EQ(bike.reSpawnPoint, tracker().path[0]->position());
  EXPECT_EQ(bike.reSpawnDirection, tracker().path[1]->position());
  EXPECT_EQ(tracker().timeAi, 0.0f);
  EXPECT_EQ(tracker().path.size(), 100u);  // the group itself first, then its 99 nodes
}

TEST_F(TrackerTest, WindowTieAndWrap) {
  course.RunToStart();
  course.engine.time().timeScale = 1.2f;
  // Node i sits at z = 4i. A jump 100 m ahead: the window stops at index 14.
  PlaceAt(100.0f);
  EXPECT_EQ(tracker().pathindex, 14);
  EXPECT_EQ(tracker().currentPathObjv2, 15);
  PlaceAt(100.0f);
  EXPECT_EQ(tracker().pathindex, 25);  // caught up the next step
  // Halfway between nodes 25 and 26: the lower index wins.
  PlaceAt(102.0f);
  EXPECT_EQ(tracker().pathindex, 25);
  for (float z = 150; z <= 400; z += 50) PlaceAt(z);
  PlaceAt(400.0f);
  EXPECT_EQ(tracker().pathindex, 99);
  // The target stays at the last node (progress never goes back to 0), and
  // a bike put back there faces on along the path's last direction.
  EXPECT_EQ(tracker().currentPathObjv2, 99);
  EXPECT_GT(bike.reSpawnDirection.z, tracker().path[99]->position().z);
}

TEST_F(TrackerTest, StampsTheRaceTimeOfTheTargetNode) {
  course.RunToStart();
  PlaceAt(10.0f);  // nearest node 2 (z 8), target 3
  PlaceAt(10.0f);
  const float t = tracker().timeAi;
  EXPECT_FLOAT_EQ(tracker().zamanKayit[3], t);  // stamped every step while it is the target
  PlaceAt(20.0f);  // the stamp comes before the search: node 3 gets this step's time too
  const float last = tracker().timeAi;
  EXPECT_FLOAT_EQ(tracker().zamanKayit[3], last);
  EXPECT_GT(last, t);
  PlaceAt(20.0f);  // target 6 now: node 3 keeps its time
  EXPECT_FLOAT_EQ(tracker().zamanKayit[3], last);
  EXPECT_FLOAT_EQ(tracker().zamanKayit[6], tracker().timeAi);
}

// Past the line the tracker, not the player, rides the bike out: on to its
// spot down the path (the first two home 45 m on, the next two 16 m
// farther), aside of the racing line (first home right, second left), and
// stops there held by its brakes. One already past its spot brakes at once.
// The path here runs straight along +z (node i at z = 4i), its right +x.
TEST_F(TrackerTest, PastTheLineTheBikeRollsOnAsideToItsSpotAndStops) {
  struct Row {
    int order;   // its place home, from 0
    float spot;  // the tracker's runOutDistance, m
    float z, x;  // where it stops, m
    const char* what;
  } rows[] = {
      {0, 45.0f, 45.0f, 3.2f, "first home: 45 m on, to the right"},
      {1, 45.0f, 45.0f, -3.2f, "second: beside it across the track, to the left"},
      {2, 45.0f, 61.0f, 3.2f, "third: past the first, on the right"},
      {0, 0.0f, 3.0f, 0.0f, "past its spot: brakes at once"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    BikeCourse c{false};
    MBike& b = c.AddBike("Bike", false);
    c.RunToStart();
    ASSERT_TRUE(b.aiScript);
    AiMotorv3& t = *b.aiScript;
    c.hub->Vertical = 0.5f;  // held throughout: past the line it counts for nothing
    c.Frames(60);
    t.finishOrder = r.order;
    t.runOutDistance = r.spot;
    t.isFinishLine = true;
    const float t0 = t.timeAi, line = r.spot > 0.0f ? 0.0f : b.transform().position().z;
    c.Frames(3);
    EXPECT_GT(t.timeAi, t0);  // the clock runs on after the finish
    EXPECT_LE(b.Vertical, 0.6f) << "the tracker's throttle, not the held one";
    c.Frames(1500);
    const Vec3 p = b.transform().position();
    EXPECT_LT(b.bikeSpeed, 1.0f);
    EXPECT_NEAR(p.z, line + r.z, 3.0f);
    EXPECT_NEAR(p.x, r.x, 0.8f);
    for (WheelCollider* w : {b.coll_frontWheel.get(), b.coll_rearWheel.get()})
      EXPECT_FLOAT_EQ(w->brakeTorque, 1000.0f) << "stopped: the brakes hold it";
  }
}

// A restart puts the bike back on the path where it can ride: on level
// ground at its nearest node; past a kicker's flank lying across the way
// (16 degrees, where an upright bike only spun its rear wheel) at the first
// level node; and when it comes back to the spot it was just put on, a few
// nodes on rather than on the same spot again.
TEST_F(TrackerTest, ARestartPutsTheBikeOnLevelGroundAndMovesOnWhenRepeated) {
  // The flank: a plank 3 m wide, rolled 16 degrees, over z 42 .. 54 (nodes 11-13).
  course.Box("flank", Vec3(0.0f, 0.2f, 48.0f), Vec3(3.0f, 0.4f, 12.0f), Vec3(0.0f, 0.0f, 16.0f));
  course.RunToStart();
  course.engine.time().timeScale = 1.2f;
  struct Row {
    float z;   // where the bike is when the restart is asked for
    int node;  // the node it is put back on
    const char* what;
  } rows[] = {
      {200.0f, 50, "level ground: the nearest node"},
      {200.0f, 53, "the same spot again: moved on"},
      {44.0f, 14, "on the flank: the first level node past it"},
      {300.0f, 75, "far from the last restart: the nearest node"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (int i = 0; i < 30; ++i) PlaceAt(r.z);  // the window catches up node by node
    bike.rb->SetKinematic(false);
    bike.restartBike = true;
    course.Frames(1);
    EXPECT_EQ(bike.reSpawnPoint, tracker().path[static_cast<std::size_t>(r.node)]->position());
    EXPECT_NEAR(bike.transform().position().z, 4.0f * r.node, 0.01f);
  }
}

}  // namespace
}  // namespace moto::test
