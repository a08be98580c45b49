// The world of a race scene: the ground the bike rides is solid where the
// level says, and the race's named objects are where the race looks for them.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "scenes/TrackEnvironment.h"
#include "scenes/level/LevelSource.h"

namespace moto {
namespace {

// Builds career level 1 into a fresh engine for each test: the level file is loaded, laid out,
// turned into objects and run for one frame. The tests then compare the objects in the engine, or
// what falling balls do among them, with the layout they were built from, so no expected height or
// count is written in by hand. The engine is declared first and so is destroyed last, after the
// track's handles.
class TrackWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    const LevelLoadResult level = LevelForScene({LevelKind::Career, 1});
    // A fatal failure here ends the set-up and keeps the test body from running, so the level
    // below is never read when loading gave none.
    ASSERT_TRUE(level.level) << level.error;
    layout = LayOutLevel(*level.level);
    track = BuildTrackEnvironment(engine, layout);
    engine.Frame(1.0f / 60.0f);
  }
  Engine engine;
  LevelLayout layout;
  TrackObjects track;
};

// Past the terrain's edge the land goes on: a skirt that meets the terrain
// at every edge, faces up and reaches far beyond it on every side (on the
// coast it keeps under the sea there).
TEST(TrackSkirt, TheLandGoesOnPastTheTerrainsEdge) {
  // Each level gets its own engine, so the skirt found by name belongs to the level being checked.
  // Whether the coast rule applies is read from the terrain's shape, not from the level number.
  for (int level : {1, 9}) {
    const LevelLoadResult data = LevelForScene({LevelKind::Career, level});
    ASSERT_TRUE(data.level) << data.error;
    const LevelLayout layout = LayOutLevel(*data.level);
    Engine engine;
    BuildTrackEnvironment(engine, layout);
    GameObject* skirt = engine.Find("groundSkirt");
    ASSERT_TRUE(skirt) << "level " << level;
    const MeshFilter* filter = skirt->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh) << "level " << level;
    const Mesh& mesh = *filter->mesh;
    const float size = layout.terrain.size();
    const bool coast = layout.data.terrain.shape == TerrainShape::Dunes;
    // The bounds start inside out, so the first vertex sets both of them.
    Vec3 lo(1e9f), hi(-1e9f);
    int onEdge = 0;
    for (const Vec3& v : mesh.vertices) {
      lo = glm::min(lo, v), hi = glm::max(hi, v);
      // The terrain covers 0 to size in x and z. A skirt vertex in that square, with 1 cm of
      // slack, counts as part of the join; one further in would be held to the same height rules.
      const bool edge = v.x >= -0.01f && v.z >= -0.01f && v.x <= size + 0.01f && v.z <= size + 0.01f;
      if (!edge) continue;
      ++onEdge;
      const float ground = layout.terrain.Sample(v.x, v.z);
      // The sea lies on the high x side: there vertices within 1 m of the edge must be below sea
      // level, and the match with the ground is not asked of them.
      if (coast && v.x >= size - 1.0f) {
        EXPECT_LT(v.y, layout.data.terrain.seaLevel) << "level " << level << " under the sea at z " << v.z;
        continue;
      }
      EXPECT_LE(v.y, ground) << "level " << level << " at " << v.x << ", " << v.z;
      // Together with the line above, this keeps the join from rising over the terrain or dropping
      // half a metre or more below it.
      EXPECT_GT(v.y, ground - 0.5f) << "level " << level << " at " << v.x << ", " << v.z;
    }
    // Guards against the loop above passing because it met few edge vertices. The count must
    // exceed one for every 25 m of the four sides: a terrain of 500 m would need at least 81.
    EXPECT_GT(onEdge, 4 * static_cast<int>(size / 25.0f)) << "level " << level << ": the whole edge";
    // How far the skirt reaches past the low x, low z, high x and high z edges, in that order. The
    // low edges are at 0, so a lowest x of -900 is a reach of 900.
    for (float beyond : {-lo.x, -lo.z, hi.x - size, hi.z - size})
      EXPECT_GT(beyond, 800.0f) << "level " << level;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Vec3& a = mesh.vertices[mesh.indices[t]];
      // The cross product of two sides points up only if the corners are wound the right way. A
      // triangle with no area or standing upright gives a y of 0 and fails too.
      const Vec3 n =
          glm::cross(mesh.vertices[mesh.indices[t + 1]] - a, mesh.vertices[mesh.indices[t + 2]] - a);
      ASSERT_GT(n.y, 0.0f) << "level " << level << " triangle " << t / 3 << " faces up";
    }
  }
}

TEST_F(TrackWorld, GroundIsSolidAlongTheRiddenLine) {
  ASSERT_TRUE(track.terrain);
  EXPECT_EQ(track.terrain->layer(), kGroundLayer);
  EXPECT_NE(track.terrain->GetComponent<Terrain>(), nullptr);
  // The ray is masked to the ground layer alone, so a trigger or prop above the track cannot
  // answer in its place.
  const std::uint32_t ground = 1u << kGroundLayer;
  for (std::size_t i = 0; i < layout.pathNodes.size(); i += 25) {
    const Vec3 node = layout.pathNodes[i].position;
    RaycastHit hit;
    // The ray starts 5 m over the node and is 20 m long, so it finds ground down to 15 m below the
    // node.
    ASSERT_TRUE(Physics::Raycast(engine, node + Vec3(0, 5, 0), -kUp, &hit, 20.0f, ground)) << "node " << i;
    EXPECT_NEAR(hit.point.y, layout.terrain.Sample(node.x, node.z), 0.05f) << "node " << i;
  }
}

TEST_F(TrackWorld, NamedObjectsAndTriggersAreInPlace) {
  ASSERT_TRUE(track.pathGroup);
  // The group object itself stands on the first node and its children are the rest, so 100 nodes
  // make 99 children.
  EXPECT_EQ(track.pathGroup->childCount() + 1, static_cast<int>(layout.pathNodes.size()));
  EXPECT_EQ(track.pathGroup->position(), layout.pathNodes.front().position);
  ASSERT_TRUE(track.finish);
  EXPECT_EQ(track.finish->layer(), kFinishLayer);
  EXPECT_TRUE(track.finish->GetComponent<BoxCollider>()->isTrigger);
  int zones = 0;
  for (BoxCollider* c : engine.FindObjectsOfType<BoxCollider>())
    if (c->gameObject().layer() == kRespawnLayer) {
      EXPECT_TRUE(c->isTrigger);
      ++zones;
    }
  // Equal counts mean that no zone of the layout was left out and none was built twice.
  EXPECT_EQ(zones, static_cast<int>(layout.respawnZones.size()));
  for (const auto& slot : track.grid) EXPECT_TRUE(slot);
  EXPECT_NE(engine.Find("Sun"), nullptr);
}

// A falling ball stands in for a bike: it lands on the track, and one
// dropped off the world's edge meets a respawn zone.
struct Catcher : Behaviour {
  int respawns = 0;
  // The comparison adds 1 for a respawn zone and 0 for another trigger, such as the finish.
  void OnTriggerEnter(Collider& other) override { respawns += other.gameObject().layer() == kRespawnLayer; }
};

TEST_F(TrackWorld, BallsLandOnTheTrackAndRunawaysMeetARespawnZone) {
  auto drop = [&](const Vec3& at) -> GameObject& {
    GameObject& ball = engine.CreateObject("ball");
    ball.transform().SetPosition(at);
    ball.AddComponent<Rigidbody>().SetMass(80.0f);
    ball.AddComponent<SphereCollider>().radius = 0.4f;
    ball.AddComponent<Catcher>();
    return ball;
  };
  const Vec3 onTrack = layout.pathNodes[40].position + Vec3(0, 2, 0);
  GameObject& rider = drop(onTrack);
  // The terrain starts at x = 0, so x = -30 has only the skirt and the zones around it.
  GameObject& runaway = drop(Vec3(-30.0f, 40.0f, 300.0f));  // beyond the terrain's west edge
  for (int i = 0; i < 180; ++i) engine.Frame(1.0f / 60.0f);
  // A resting ball's centre is its radius of 0.4 above the ground. The wide tolerance leaves room
  // for rolling, as the ground is sampled where the ball was dropped.
  EXPECT_NEAR(rider.transform().position().y, layout.terrain.Sample(onTrack.x, onTrack.z) + 0.4f, 0.3f);
  EXPECT_EQ(rider.GetComponent<Catcher>()->respawns, 0);
  // At least one, as the ball may enter more than one zone in the 180 frames.
  EXPECT_GE(runaway.GetComponent<Catcher>()->respawns, 1);
}

}  // namespace
}  // namespace moto
