// Collider shapes: meshes, capsules and terrain are hit where they are;
// damaged shape data gives a warning and no shape, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics/PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace moto::test {
namespace {

// Checks collider shapes from outside, by casting a ray straight down at a single object. Each
// test walks a table of cases, and each case builds its object in a new engine, so no shape
// carries over to the next. The ray tells whether a shape exists and how high its top lies.
// Meanwhile the fixture collects logged warnings, which the damaged cases count.
class ColliderTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // The lambda holds this fixture's address, so TearDown must remove it: gtest deletes the
    // fixture after its test.
    listener_ = Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveListener(listener_);
    Log::SetStderr(true);
  }

  std::vector<std::string> warnings;

 private:
  int listener_ = 0;
};

// A 2 m square at height 1, as two triangles.
PhysicsMesh Square() {
  // Both triangles share the diagonal 0-2 and wind upwards: (v2 - v0) x (v1 - v0) = (0, 4, 0).
  return PhysicsMesh{{Vec3(-1, 1, -1), Vec3(1, 1, -1), Vec3(1, 1, 1), Vec3(-1, 1, 1)}, {0, 2, 1, 0, 3, 2}};
}

TEST_F(ColliderTest, ShapesAreHitWhereTheyAre) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;
    float top;
  } cases[] = {
      {"triangle mesh", [](GameObject& o) { o.AddComponent<MeshCollider>().mesh = Square(); }, 1.0f},
      {"convex hull of a pyramid",
       [](GameObject& o) {
         MeshCollider& m = o.AddComponent<MeshCollider>();
         m.convex = true;
         // Points without indices: the hull has to come from the vertices alone. The apex at y = 2
         // is right under the ray.
         m.mesh.vertices = {Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(1, 0, 1), Vec3(-1, 0, 1), Vec3(0, 2, 0)};
       },
       2.0f},
      {"capsule lying along x, 0.3 m radius",
       [](GameObject& o) {
         CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
         // Lying down, the top is one radius up, 0.3; standing, it would be half the height, 1.5.
         c.direction = 0;
         c.radius = 0.3f;
         c.height = 3.0f;
       },
       0.3f},
      {"box scaled by its object",
       [](GameObject& o) {
         // A 1 m box becomes 4 m high about its centre, so its top is at 2; with the scale ignored
         // it would be 0.5.
         o.transform().SetLocalScale(Vec3(1, 4, 1));
         o.AddComponent<BoxCollider>();
       },
       2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject& o = e.CreateObject("Shape");
    c.build(o);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(e, Vec3(0, 50, 0), -kUp, &hit, 100));
    EXPECT_NEAR(hit.point.y, c.top, 0.05f);
  }
}

TEST_F(ColliderTest, DamagedShapeDataWarnsAndMakesNoShape) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;
  } cases[] = {
      {"terrain of one sample",
       [](GameObject& o) {
         o.AddComponent<TerrainCollider>().terrain = {1, 1, 1.0f, {0.0f}};
       }},
      {"terrain heights missing",
       [](GameObject& o) {
         // 10 x 10 samples need 100 heights; this gives 50.
         o.AddComponent<TerrainCollider>().terrain = {10, 10, 1.0f, std::vector<float>(50, 0.0f)};
       }},
      {"terrain with a NaN height",
       [](GameObject& o) {
         TerrainHeights t{3, 3, 1.0f, std::vector<float>(9, 0.0f)};
         t.height[4] = std::nanf("");
         o.AddComponent<TerrainCollider>().terrain = t;
       }},
      {"terrain spacing zero",
       [](GameObject& o) {
         o.AddComponent<TerrainCollider>().terrain = {3, 3, 0.0f, std::vector<float>(9, 0.0f)};
       }},
      {"mesh index out of range",
       [](GameObject& o) {
         PhysicsMesh m = Square();
         // Square() has four vertices, so the highest valid index is 3.
         m.indices[4] = 17;
         o.AddComponent<MeshCollider>().mesh = m;
       }},
      {"mesh with a broken triangle",
       [](GameObject& o) {
         PhysicsMesh m = Square();
         // Leaves five indices, one triangle and two thirds of another.
         m.indices.pop_back();
         o.AddComponent<MeshCollider>().mesh = m;
       }},
      {"mesh of two points",
       [](GameObject& o) {
         o.AddComponent<MeshCollider>().mesh.vertices = {Vec3(0), Vec3(1)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list lasts for the whole test, so without this the second case would count two.
    warnings.clear();
    Engine e;
    GameObject& o = e.CreateObject("Damaged");
    c.build(o);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(e, Vec3(0.5f, 50, 0.5f), -kUp, &hit, 100));
    // The count comes after both the ray and a frame, so a shape that failed once must not warn
    // again.
    e.Frame(kDt);
    EXPECT_EQ(warnings.size(), 1u);
  }
}

}  // namespace
}  // namespace moto::test
