// The start as a player sees it: four bikes on the grid apart from one
// another, nothing moving before GO (the player's bike not after it either
// without input), and the speed on the race screen reading 0 from the very
// first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RaceRun.h"
#include "platform/ui/Text.h"
#include "race/oyunBaslangicV0.h"

namespace moto::test {
namespace {

std::vector<MBike*> Bikes(Engine& e) {
  std::vector<MBike*> out;
  for (MBike* b : e.FindObjectsOfType<MBike>())
    if (b->gameObject().activeInHierarchy()) out.push_back(b);
  return out;
}

// Two bikes are clear of each other when they are a handlebar's width and
// more apart across, or a bike's length and more apart along the grid.
TEST(StartGrid, FourBikesStandClearOfOneAnother) {
  RaceRun run("lvl1");
  ASSERT_TRUE(run.Ready());
  const std::vector<MBike*> bikes = Bikes(*run.engine);
  ASSERT_EQ(bikes.size(), 4u);
  for (std::size_t i = 0; i < bikes.size(); ++i)
    for (std::size_t j = i + 1; j < bikes.size(); ++j) {
      const Vec3 d = bikes[i]->transform().InverseTransformPoint(bikes[j]->transform().position());
      EXPECT_TRUE(std::fabs(d.x) >= 1.6f || std::fabs(d.z) >= 3.2f)
          << bikes[i]->gameObject().name() << " and " << bikes[j]->gameObject().name() << " are " << d.x
          << " m across and " << d.z << " m along";
    }
}

TEST(StartGrid, NothingMovesBeforeGoAndTheSpeedReadsZero) {
  RaceRun run("lvl1");
  ASSERT_TRUE(run.Ready());
  const std::vector<MBike*> bikes = Bikes(*run.engine);
  std::vector<Vec3> at;
  for (MBike* b : bikes) at.push_back(b->transform().position());
  const oyunBaslangicV0* opening = run.engine->FindObjectOfType<oyunBaslangicV0>();
  ASSERT_TRUE(opening && opening->hizGostergesi);
  int frames = 0;
  for (; frames < 600 && !run.countdown->Basladi; ++frames) {
    EXPECT_EQ(opening->hizGostergesi->text, "0") << "frame " << frames;
    for (std::size_t i = 0; i < bikes.size(); ++i) {
      EXPECT_LT(glm::length(bikes[i]->transform().position() - at[i]), 0.02f)
          << bikes[i]->gameObject().name() << " at frame " << frames;
      EXPECT_EQ(bikes[i]->bikeSpeed, 0.0f);
    }
    run.engine->Frame(kFrame);
  }
  ASSERT_TRUE(run.countdown->Basladi);
  // After GO without a key pressed the player's bike stays where it stands.
  const Vec3 player = run.bike->transform().position();
  float fastest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    run.engine->Frame(kFrame);
    fastest = std::max(fastest, run.bike->bikeSpeed);
  }
  EXPECT_LT(glm::length(run.bike->transform().position() - player), 0.3f);
  EXPECT_LT(fastest, 2.0f);
}

}  // namespace
}  // namespace moto::test
