// Poses in the tree of objects: local and world, conversions, re-parenting.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "common/Rotation.h"
#include "platform/core/Transform.h"

namespace moto::test {
namespace {

// Compares within an absolute 1e-4 per component, since turning a vector through a float rotation
// leaves small rounding errors.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The wheel's local (0, 0.5, 1) is scaled to (0, 1, 2), turned 90 degrees about y to (2, 1, 0),
// then moved by (10, 0, 5) to (12, 1, 5). The conversions below must agree with that order of
// scale, turn and move.
TEST_F(EngineTest, ChildPoseFollowsItsParent) {
  GameObject& bike = engine.CreateObject("bike");
  GameObject& wheel = engine.CreateObject("wheel", &bike.transform());
  bike.transform().SetPosition({10, 0, 5});
  bike.transform().SetRotation(Euler(0, 90, 0));  // facing +x
  bike.transform().SetLocalScale(Vec3(2.0f));
  wheel.transform().SetLocalPosition({0, 0.5f, 1});  // half a metre up, one ahead
  ExpectNear(wheel.transform().position(), {12, 1, 5}, "world position");
  ExpectNear(wheel.transform().forward(), {1, 0, 0}, "forward");
  ExpectNear(bike.transform().InverseTransformPoint(wheel.transform().position()), {0, 0.5f, 1},
             "back to local");
  ExpectNear(bike.transform().TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
  ExpectNear(bike.transform().TransformVector({0, 0, 1}), {2, 0, 0}, "vector keeps scale");
  // The fourth component 1 lets the matrix's translation apply; with 0 the result would lack the
  // parent's position.
  const Vec3 p = glm::vec3(bike.transform().localToWorldMatrix() * glm::vec4(0, 0.5f, 1, 1));
  ExpectNear(p, {12, 1, 5}, "matrix agrees");
}

// World poses are kept between changes: whichever level of the tree a
// change comes from, and whichever value was asked for before it, the next
// answer is that of a tree built afresh in the new pose, and the leaf's
// change count moves.
TEST_F(EngineTest, KeptWorldPosesFollowEveryChangeAboveThem) {
  struct Chain {
    Transform *root, *mid, *leaf;
  };
  // Each call adds three new objects to the same engine, with the same local poses, so chains
  // differ only by the changes applied to them.
  auto build = [&] {
    GameObject& root = engine.CreateObject("root");
    GameObject& mid = engine.CreateObject("mid", &root.transform());
    GameObject& leaf = engine.CreateObject("leaf", &mid.transform());
    mid.transform().SetLocalPosition({0, 1, 0});
    mid.transform().SetLocalRotation(Euler(0, 30, 0));
    leaf.transform().SetLocalPosition({0, 0, 2});
    return Chain{&root.transform(), &mid.transform(), &leaf.transform()};
  };
  Transform& elsewhere = engine.CreateObject("elsewhere").transform();
  elsewhere.SetPosition({7, 0, 0});
  using Change = void (*)(const Chain&, Transform&);
  // Each change takes its chain as an argument, so the same step can run on the kept chain and on
  // a fresh one.
  const std::pair<const char*, Change> changes[] = {
      {"the root moves",
       [](const Chain& c, Transform&) {
         c.root->SetPosition({3, 0, 0});
       }},
      {"the root turns", [](const Chain& c, Transform&) { c.root->SetRotation(Euler(0, 90, 0)); }},
      {"the middle turns", [](const Chain& c, Transform&) { c.mid->SetLocalRotation(Euler(10, 0, 0)); }},
      {"the root scales", [](const Chain& c, Transform&) { c.root->SetLocalScale(Vec3(2)); }},
      {"the middle moves to another parent",
       [](const Chain& c, Transform& e) { c.mid->SetParent(&e, false); }},
      {"the leaf moves",
       [](const Chain& c, Transform&) {
         c.leaf->SetLocalPosition({1, 0, 0});
       }},
  };
  const Chain kept = build();
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // The results are dropped; the call itself matters, as it makes the chain work out a world
    // value that the change must then outdate. Changes 0 and 3 follow a position, 1 and 4 a
    // rotation, 2 and 5 the middle's matrix.
    switch (i % 3) {  // one kept value asked for before the change
      case 0:
        kept.leaf->position();
        break;
      case 1:
        kept.leaf->rotation();
        break;
      default:
        kept.mid->localToWorldMatrix();
        break;
    }
    // Taken after the read above, so that only the change can account for a different count.
    const std::uint32_t count = kept.leaf->changeCount();
    changes[i].second(kept, elsewhere);
    EXPECT_NE(kept.leaf->changeCount(), count) << changes[i].first << ": the leaf's change count";
    const Chain fresh = build();  // the changes so far, nothing asked before them
    // The kept chain accumulates changes, so the fresh one replays them in order: for i = 2 it
    // gets the root's move, the root's turn and the middle's turn.
    for (std::size_t j = 0; j <= i; ++j) changes[j].second(fresh, elsewhere);
    const char* what = changes[i].first;
    // Compared exactly, not with ExpectNear: both chains hold the same local values, so even a
    // rounding difference means the kept pose was reached another way.
    EXPECT_EQ(kept.leaf->position(), fresh.leaf->position()) << what;
    EXPECT_EQ(kept.leaf->rotation(), fresh.leaf->rotation()) << what;
    EXPECT_EQ(kept.leaf->localToWorldMatrix(), fresh.leaf->localToWorldMatrix()) << what;
  }
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  GameObject& rider = engine.CreateObject("rider", &a.transform());
  a.transform().SetPosition({1, 2, 3});
  b.transform().SetPositionAndRotation({-5, 0, 0}, Euler(0, 180, 0));
  rider.transform().SetLocalPosition({0, 1, 0});
  // The rider stands at (1, 3, 3). Under b, at (-5, 0, 0) and turned half round, that same place
  // is local (-6, 3, -3); carried unchanged to a, it becomes world (-5, 5, 0).
  const Vec3 world = rider.transform().position();
  rider.transform().SetParent(&b.transform());
  ExpectNear(rider.transform().position(), world, "world kept");
  const Vec3 local = rider.transform().localPosition();
  rider.transform().SetParent(&a.transform(), false);
  ExpectNear(rider.transform().localPosition(), local, "local kept");
  ExpectNear(rider.transform().position(), a.transform().TransformPoint(local), "moved with its new parent");
  // The rider is a's child again by now, so a must stay a root.
  a.transform().SetParent(&rider.transform());  // would make a loop: refused
  EXPECT_EQ(a.transform().parent(), nullptr);
}

// The target lies 5 below and 10 ahead, a pitch of about 26.6 degrees, which the last two checks
// bracket without fixing the exact angle.
TEST_F(EngineTest, LookAtTurnsForwardToTheTarget) {
  GameObject& cam = engine.CreateObject("MovingCamera");
  cam.transform().SetPosition({0, 5, -10});
  cam.transform().LookAt(Vec3(0, 0, 0));
  ExpectNear(cam.transform().forward(), glm::normalize(Vec3(0, -5, 10)), "forward");
  EXPECT_NEAR(cam.transform().right().y, 0.0f, 1e-5f);  // camera stays level
  EXPECT_GT(cam.transform().eulerAngles().x, 0.0f);     // looking down: positive pitch
  EXPECT_LT(cam.transform().eulerAngles().x, 90.0f);
}

}  // namespace
}  // namespace moto::test
