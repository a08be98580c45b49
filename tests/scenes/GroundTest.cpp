// The ground as riders feel it: the material table and its faults, the
// level's terrain painted with track, off-track and steep ground, and the
// bike on each material (top speed off the track at most 60% of the dirt's).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/physics/BoxCollider.h"
#include "scenes/level/GroundTable.h"
#include "scenes/level/LevelLayout.h"
#include "support/BikeCourse.h"

namespace moto::test {
namespace {

TEST(GroundTable, TheGamesTableReadsAndDamagedFieldsAreNamed) {
  const GroundTable& game = GameGroundTable();
  EXPECT_EQ(game.error, "");
  for (const char* m : {"dirt", "grass", "sand", "mud", "rock"}) EXPECT_TRUE(game.materials.count(m)) << m;
  struct Row {
    const char* text;
    const char* says;
  } rows[] = {
      {"[", "not a valid JSON"},
      {R"({"materials": {"grass": {"grip": 5}}})", "materials.grass.grip"},
      {R"({"materials": {"ice": 3}})", "materials.ice: expected an object"},
      {R"({"biomes": {"coast": {"offTrack": "lava"}}})", "biomes.coast.offTrack"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const GroundTable t = ParseGroundTable(r.text, "ground.json");
    EXPECT_NE(t.error.find(r.says), std::string::npos) << t.error;
    EXPECT_EQ(t.materials.at("grass").grip, game.materials.at("grass").grip);  // the built-in table stays
  }
}

// A level's own ground wins over its biome's; its materials over the table's.
TEST(GroundTable, ALevelOverridesItsBiome) {
  LevelData level;
  level.weather.biome = Biome::Coast;
  float steep = 0.0f;
  auto m = LevelGroundMaterials(level, GameGroundTable(), &steep);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].name, "dirt");
  EXPECT_EQ(m[1].name, "sand");
  level.ground.offTrack = "mud";
  level.ground.steepSlope = 0.3f;
  level.ground.materials["mud"] = GroundMaterial{"mud", 0.2f, 0.6f};
  m = LevelGroundMaterials(level, GameGroundTable(), &steep);
  EXPECT_EQ(m[1].name, "mud");
  EXPECT_FLOAT_EQ(m[1].grip, 0.2f);
  EXPECT_FLOAT_EQ(steep, 0.3f);
}

// Level 1's terrain: dirt under every path node, off-track ground a few
// metres beyond the track's edge, and the collider answers the same.
TEST(GroundTable, LevelOneIsDirtOnTheTrackAndGrassBesideIt) {
  LevelLoadResult loaded = LoadLevelFile(std::string(MOTO_SOURCE_DIR) + "/assets/levels/lvl1.json");
  ASSERT_TRUE(loaded.level) << loaded.error;
  const LevelLayout layout = LayOutLevel(*loaded.level);
  ASSERT_EQ(layout.ground.size(), 3u);
  const HeightGrid& g = layout.terrain;
  auto at = [&](float x, float z) {
    const int i = static_cast<int>(std::lround(x / g.spacing)),
              j = static_cast<int>(std::lround(z / g.spacing));
    return layout.ground[g.surface[static_cast<std::size_t>(j) * g.samplesPerSide + i]].name;
  };
  int offTrack = 0;
  for (std::size_t k = 0; k < layout.pathNodes.size(); k += 5) {
    const PathNode& n = layout.pathNodes[k];
    EXPECT_EQ(at(n.position.x, n.position.z), "dirt") << "node " << k;
    const Vec3 f = layout.track->Forward(n.s);
    const Vec3 side = layout.track->SurfacePoint(n.s, 0.0f) + Vec3(f.z, 0, -f.x) * 12.0f;
    offTrack += at(side.x, side.z) != "dirt";
  }
  EXPECT_GT(offTrack, static_cast<int>(layout.pathNodes.size() / 5) * 8 / 10);
}

struct GroundRun {
  float topSpeed = 0.0f;  // km/h after 12 s of full throttle
};

GroundRun RideOn(const GroundMaterial& m) {
  BikeCourse course(false);
  course.engine.Find("Ground")->GetComponent<BoxCollider>()->material = m;
  MBike& bike = course.AddBike("Bike", false);
  course.engine.prefs().SetFloat("sens", 0.5f);
  course.RunToStart();
  course.hub->Vertical = 1.0f / 1.112f;
  GroundRun r;
  for (int i = 0; i < 600; ++i) {
    course.Frames(1);
    r.topSpeed = std::max(r.topSpeed, bike.bikeSpeed);
  }
  return r;
}

TEST(GroundOnTheBike, OffTheTrackIsClearlySlower) {
  const GroundTable& t = GameGroundTable();
  const GroundRun dirt = RideOn(t.materials.at("dirt"));
  for (const char* name : {"grass", "sand", "mud"}) {
    SCOPED_TRACE(name);
    const GroundRun r = RideOn(t.materials.at(name));
    std::printf("%s: top speed %.1f km/h (dirt %.1f, %.0f%%)\n", name, r.topSpeed, dirt.topSpeed,
                100.0f * r.topSpeed / dirt.topSpeed);
    EXPECT_LE(r.topSpeed, 0.6f * dirt.topSpeed);
    EXPECT_GT(r.topSpeed, 25.0f);  // slow, not stuck
  }
  EXPECT_GT(dirt.topSpeed, 85.0f);
}

}  // namespace
}  // namespace moto::test
