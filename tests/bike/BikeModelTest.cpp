// The drawn model of each garage bike: its wheels drawn at the catalogue's
// sizes, its parts its own, and none of it riding: two bikes of one tuning
// drawn as the garage's smallest and biggest classes ride the same run.
#include <gtest/gtest.h>

#include <set>

#include "bike/CatalogueTuning.h"
#include "platform/render/MeshRenderer.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

Catalogue Shipped() {
  std::string error;
  auto c = Catalogue::Load(AssetPath(kCatalogueAsset), &error);
  EXPECT_TRUE(c) << error;
  return c ? *c : Catalogue{};
}

// The tyre's radius as drawn: the wheel object's own mesh, half its height.
float DrawnRadius(GameObject& bike, const char* wheel) {
  const Transform* t = bike.transform().Find(wheel);
  const MeshRenderer* r = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!r || !r->drawMesh()) return 0.0f;
  return r->drawMesh()->bounds.size().y * 0.5f;
}

// What the model's meshes amount to: how many, and their vertices.
std::size_t Vertices(GameObject& bike, int* shapes) {
  std::size_t n = 0;
  *shapes = 0;
  for (MeshRenderer* r : bike.GetComponentsInChildren<MeshRenderer>(true)) {
    n += r->drawMesh() ? r->drawMesh()->vertices.size() : 0;
    ++*shapes;
  }
  return n;
}

TEST(BikeModel, EachClassIsDrawnInItsOwnShapeAtItsWheelSizes) {
  const Catalogue c = Shipped();
  ASSERT_EQ(c.bikes.size(), 11u);
  BikeCourse course(false);
  std::set<std::pair<int, std::size_t>> looks;
  for (std::size_t i = 0; i < c.bikes.size(); ++i) {
    SCOPED_TRACE(c.bikes[i].name);
    const BikeTuning t = TuningFromCatalogue(c.bikes[i]);
    MBike& bike = course.AddBike("Bike" + std::to_string(i), false, 4.0f * float(i), t);
    // The tread's blocks stand off the carcass: within 2 cm of the radius.
    EXPECT_NEAR(DrawnRadius(bike.gameObject(), "frontWheel"), t.model.frontWheel, 0.02f);
    EXPECT_NEAR(DrawnRadius(bike.gameObject(), "rearWheel"), t.model.rearWheel, 0.02f);
    int shapes = 0;
    const std::size_t vertices = Vertices(bike.gameObject(), &shapes);
    EXPECT_TRUE(looks.emplace(shapes, vertices).second) << "drawn like an earlier bike";
  }
}

TEST(BikeModel, TheDrawnModelNeverRides) {
  const Catalogue c = Shipped();
  ASSERT_EQ(c.bikes.size(), 11u);
  std::vector<Vec3> ends;
  for (std::size_t drawnAs : {std::size_t{0}, std::size_t{10}}) {
    BikeTuning t = TuningFromCatalogue(c.bikes[5]);
    t.model = *c.bikes[drawnAs].model;
    BikeCourse course(false);
    MBike& bike = course.AddBike("Bike", false, 0.0f, t);
    course.RunToStart();
    course.hub->Vertical = 1.0f;
    course.hub->Horizontal = 0.3f;
    course.Frames(240);
    ends.push_back(bike.transform().position());
  }
  EXPECT_GT(glm::length(ends[0] - Vec3(0, 0, 2)), 5.0f) << "the bike rode off";
  EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
}  // namespace moto::test
