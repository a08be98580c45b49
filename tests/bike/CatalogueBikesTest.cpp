// The garage's eleven bikes as the catalogue tunes them: each launches,
// reaches its top speed on the flat within motocross pace, the dearer
// bikes the faster, and none falls over under full throttle.
#include <gtest/gtest.h>

#include <cstdio>

#include "bike/CatalogueTuning.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

float TopSpeed(const BikeTuning& tuning, float* at100 = nullptr) {
  BikeCourse course(false);
  MBike& bike = course.AddBike("Bike", false, 0.0f, tuning);
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  float top = 0.0f;
  for (int i = 0; i < 50 * 12; ++i) {
    course.Frames(1);
    top = std::max(top, bike.bikeSpeed);
    if (at100 && *at100 == 0.0f && bike.bikeSpeed >= 80.0f) *at100 = i * 0.02f;
    EXPECT_FALSE(bike.crashed);
  }
  return top;
}

TEST(CatalogueBikesTest, TopSpeedsRiseThroughTheGarage) {
  std::string error;
  const auto catalogue = Catalogue::Load(AssetPath(kCatalogueAsset), &error);
  ASSERT_TRUE(catalogue) << error;
  float previous = 0.0f;
  for (std::size_t i = 0; i < catalogue->bikes.size(); ++i) {
    ASSERT_TRUE(catalogue->bikes[i].tuning) << i;
    float to80 = 0.0f;
    const float top = TopSpeed(TuningFromCatalogue(catalogue->bikes[i]), &to80);
    std::printf("bike %zu %-14s top %.1f km/h, 0-80 in %.2f s\n", i, catalogue->bikes[i].name.c_str(), top,
                to80);
    EXPECT_GE(top, 88.0f) << i;
    EXPECT_LE(top, 132.0f) << i;
    EXPECT_GT(top, previous) << i;
    previous = top;
  }
}

}  // namespace
}  // namespace moto::test
