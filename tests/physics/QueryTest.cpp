// Ray and sphere casts: closest hit with point, normal, distance and
// collider; layer masks; triggers skipped unless asked for; a body's child
// colliders reported as themselves.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace moto::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  // Looking down from y = 10: a trigger slab at 6, a crate (layer 20) on top
  // at 3, the ground (layer 8) at 0.
  void SetUp() override {
    Ground(0.0f, 8);
    GameObject& crate = engine.CreateObject("Crate");
    crate.SetLayer(20);
    crate.transform().SetPosition(Vec3(0, 2.5f, 0));
    crate.AddComponent<BoxCollider>();
    GameObject& zone = engine.CreateObject("Zone");
    zone.transform().SetPosition(Vec3(0, 6, 0));
    BoxCollider& z = zone.AddComponent<BoxCollider>();
    z.size = Vec3(4, 0.2f, 4);
    z.isTrigger = true;
  }
};

TEST_F(QueryTest, RaysHonourLayerMasksAndTriggers) {
  struct Case {
    const char* what;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* hit;  // nullptr: no hit
    float distance;
  } cases[] = {
      {"all layers, triggers ignored", kAllLayers, QueryTriggerInteraction::UseGlobal, "Crate", 7.0f},
      {"ground only", 1u << 8, QueryTriggerInteraction::UseGlobal, "Ground", 10.0f},
      {"triggers asked for", kAllLayers, QueryTriggerInteraction::Collide, "Zone", 3.9f},
      {"trigger's layer but triggers ignored", 1u << 0, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"an empty layer", 1u << 5, QueryTriggerInteraction::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool any = Physics::Raycast(engine, Vec3(0, 10, 0), -kUp, &hit, 100.0f, c.mask, c.triggers);
    ASSERT_EQ(any, c.hit != nullptr);
    if (!any) continue;
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  }
}

TEST_F(QueryTest, RayStopsAtItsLength) {
  EXPECT_FALSE(Physics::Raycast(engine, Vec3(0, 10, 0), -kUp, nullptr, 6.5f));
  EXPECT_TRUE(Physics::Raycast(engine, Vec3(0, 10, 0), -kUp, nullptr, 7.5f));
}

TEST_F(QueryTest, BadRaysHitNothing) {
  const float nan = std::nanf("");
  EXPECT_FALSE(Physics::Raycast(engine, Vec3(0, 10, 0), Vec3(0), nullptr));
  EXPECT_FALSE(Physics::Raycast(engine, Vec3(nan, 10, 0), -kUp, nullptr));
  EXPECT_FALSE(Physics::Raycast(engine, Vec3(0, 10, 0), -kUp, nullptr, -1.0f));
}

TEST_F(QueryTest, SphereCastFindsTheSurfaceARayMisses) {
  // Beside the crate's edge (x = 0.5): a thin ray passes, a 0.3 m sphere does not.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(engine, Vec3(0.7f, 10, 0), -kUp, &hit, 100, ~(1u << 0)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  ASSERT_TRUE(Physics::SphereCast(engine, Vec3(0.7f, 10, 0), 0.3f, -kUp, &hit, 100, ~(1u << 0)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
  EXPECT_NEAR(hit.point.y, 3.0f, 0.02f);  // within Bullet's collision margin
}

TEST_F(QueryTest, ChildCollidersOfABodyAnswerForThemselves) {
  GameObject& body = engine.CreateObject("Bike");
  body.transform().SetPosition(Vec3(10, 1, 0));
  body.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 2);
  GameObject& seat = engine.CreateObject("Seat", &body.transform());
  seat.SetLayer(3);
  seat.transform().SetLocalPosition(Vec3(0, 1, 0));
  seat.AddComponent<SphereCollider>().radius = 0.3f;
  Rigidbody& rb = body.AddComponent<Rigidbody>();
  rb.SetKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(engine, Vec3(10, 10, 0), -kUp, &hit, 100));
  EXPECT_EQ(hit.collider->gameObject().name(), "Seat");
  EXPECT_EQ(hit.rigidbody.get(), &rb);
  EXPECT_NEAR(hit.point.y, 2.3f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(engine, Vec3(10, 10, 0), -kUp, &hit, 100, ~(1u << 3)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Bike");
  EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
}

TEST_F(QueryTest, RaysFindTheTerrain) {
  TerrainCollider& t = MakeTerrain(engine, 101, 1.0f, 2.0f, 9);
  RaycastHit hit;
  for (Vec3 p : {Vec3(3.3f, 50, -7.1f), Vec3(-20.5f, 50, 31.25f), Vec3(44, 50, 44)}) {
    ASSERT_TRUE(Physics::Raycast(engine, p, -kUp, &hit, 100, 1u << 9));
    EXPECT_EQ(hit.collider.get(), &t);
    // The heightfield's triangles and the bilinear sample differ inside a cell.
    EXPECT_NEAR(hit.point.y, t.SampleHeight(p.x, p.z), 0.3f);
  }
}

TEST_F(QueryTest, LayerMatrixKeepsLayersApart) {
  world().IgnoreLayerCollision(8, 4);
  Rigidbody& ghost = Box(Vec3(5, 2, 5));
  ghost.gameObject().SetLayer(4);
  Rigidbody& solid = Box(Vec3(-5, 2, -5));
  Step(100);
  EXPECT_LT(ghost.transform().position().y, -5.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(4, 8));
  // Sinking into the ground on an ignored layer, then moved to one that
  // collides: the ground pushes it back up.
  Rigidbody& late = Box(Vec3(20, 0.5f, 20));
  late.gameObject().SetLayer(4);
  Step(5);
  ASSERT_LT(late.transform().position().y, 0.47f);
  late.gameObject().SetLayer(0);
  Step(100);
  EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace moto::test
