// The stored terrain quality read by a race scene's terrain.
#include <gtest/gtest.h>

#include "menu/terrain_quality_mc.h"
#include "platform/core/Engine.h"
#include "platform/render/Terrain.h"

namespace moto {
namespace {

TEST(TerrainQuality, StoredQualitySetsTheTuftDetail) {
  const struct {
    int quality;
    float density, distance;
  } cases[] = {
      {0, 0.2f, 120.0f},  // high
      {1, 0.08f, 60.0f},  // medium
      {2, 0.0f, 0.0f},    // low
      {7, 0.9f, 75.0f},   // unknown: as the level built it
  };
  for (const auto& c : cases) {
    Engine engine;
    engine.prefs().SetInt("quality", c.quality);
    GameObject& go = engine.CreateObject("Terrain");
    Terrain& terrain = go.AddComponent<Terrain>();
    terrain.detailObjectDensity = 0.9f;
    terrain.detailObjectDistance = 75.0f;
    go.AddComponent<terrain_quality_mc>();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(terrain.detailObjectDensity, c.density) << c.quality;
    EXPECT_EQ(terrain.detailObjectDistance, c.distance) << c.quality;
  }
}

}  // namespace
}  // namespace moto
