// The feel of speed that is drawn and heard, never simulated: the dust pool
// and its own random numbers, how much roost a wheel throws, the ground
// under a wheel, the wind and the tyres' note, and a level 1 race that
// rides bit for bit the same with every effect on or off.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "bike/MBike.h"
#include "camera/SmoothCam.h"
#include "effects/DustPool.h"
#include "effects/GroundSurface.h"
#include "effects/RideSound.h"
#include "effects/WheelDust.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/render/Terrain.h"
#include "platform/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "tracking/RiderDriver.h"

namespace moto::test {
namespace {

// --- the dust pool -------------------------------------------------------------

DustBurst Puff(int count) {
  DustBurst b;
  b.position = {0.0f, 2.0f, 0.0f};
  b.velocity = {0.0f, 0.0f, -3.0f};
  b.count = count;
  return b;
}

TEST(DustPool, AFullPoolReusesItsOldestParticles) {
  DustPool pool(DustSettings{.capacity = 50});
  pool.Emit(Puff(40));
  pool.Step(0.1f);
  const float oldAge = pool.particles()[0].age;
  pool.Emit(Puff(30));  // twenty more than the pool holds
  EXPECT_EQ(pool.alive(), 50);
  // The twenty oldest (the first slots) were taken over and are newborn;
  // the rest keep their age.
  EXPECT_EQ(pool.particles()[19].age, 0.0f);
  EXPECT_EQ(pool.particles()[20].age, oldAge);
  EXPECT_EQ(pool.particles()[49].age, 0.0f);
}

TEST(DustPool, ParticlesFlySettleOnTheirGroundAndVanish) {
  DustPool pool;
  pool.Emit(Puff(20));
  float highest = 0.0f;
  for (int i = 0; i < 200 && pool.alive() > 0; ++i) {
    pool.Step(0.02f);
    for (const DustParticle& p : pool.particles()) {
      if (!p.alive) continue;
      EXPECT_GE(p.position.y, 2.0f) << "below the ground it came from";
      highest = std::max(highest, pool.RadiusOf(p));
    }
  }
  EXPECT_EQ(pool.alive(), 0) << "every particle dies within its life (at most 1.3 x 1.2 s)";
  EXPECT_GT(highest, Puff(1).size) << "puffs swell as they age";
  Mesh mesh;
  pool.WriteMesh(mesh);
  EXPECT_TRUE(mesh.vertices.empty());
  pool.Emit(Puff(3));
  pool.WriteMesh(mesh);
  EXPECT_EQ(mesh.vertices.size(), 18u);  // an octahedron each
  EXPECT_TRUE(mesh.Validate());
}

// Only the blobs that reach into the view are sent to be drawn: a puff
// behind the camera or beside its view is left out, one whose blob (with
// the margin) pokes in at the edge stays; far ones as tetrahedra.
TEST(DustPool, OnlyTheBlobsInViewAreWrittenTheFarOnesCoarser) {
  // Looking along +z from the origin, 90 degrees wide, out to 100 m.
  const Frustum frustum(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.3f, 100.0f));
  struct Case {
    const char* what;
    Vec3 at;
    float margin;
    std::size_t vertices;  // 6 an octahedron, 4 a tetrahedron
  };
  // clang-format off
  const Case cases[] = {
      {"ahead",                            { 0.0f, 0.0f,  10.0f}, 0.0f, 6},
      {"behind the camera",                { 0.0f, 0.0f, -10.0f}, 0.0f, 0},
      {"beside the view",                  {20.0f, 0.0f,  10.0f}, 0.0f, 0},
      {"just outside, within the margin",  {11.0f, 0.0f,  10.0f}, 2.0f, 6},
      {"far ahead",                        { 0.0f, 0.0f,  50.0f}, 0.0f, 4},
      {"beyond the far plane",             { 0.0f, 0.0f, 120.0f}, 0.0f, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    DustPool pool;
    DustBurst b = Puff(1);
    b.position = c.at;
    b.velocity = Vec3(0.0f);
    b.spread = 0.0f;
    pool.Emit(b);
    Mesh mesh;
    const DustView view{frustum, Vec3(0.0f), c.margin, 20.0f};
    pool.WriteMesh(mesh, &view);
    EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.what;
    EXPECT_TRUE(mesh.Validate()) << c.what;
  }
}

TEST(DustPool, ItsOwnRandomNumbersRepeatAndLeaveTheGamesAlone) {
  Engine engine;
  const std::uint32_t before = Random(engine.random()).NextU32();
  DustPool a, b;
  a.Emit(Puff(25));
  b.Emit(Puff(25));
  for (std::size_t i = 0; i < 25; ++i) {
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    EXPECT_EQ(a.particles()[i].life, b.particles()[i].life);
  }
  EXPECT_EQ(Random(engine.random()).NextU32(), before);
}

// --- how much dust a wheel raises ------------------------------------------------

TEST(WheelDust, RoostGrowsWithThrottleSpeedAndSlip) {
  const WheelDustSettings k;
  struct Case {
    float throttle, speed, slip;
    float atLeast, atMost;  // particles/s
    const char* what;
  };
  // clang-format off
  const Case cases[] = {
      {0.0f,  0.0f, 0.0f,   0.0f,   0.0f, "standing still, no throttle: nothing"},
      {0.0f, 20.0f, 0.0f,  20.0f,  30.0f, "rolling off throttle: only a thin trail"},
      {1.0f, 20.0f, 0.0f, 120.0f, 130.0f, "full throttle at 72 km/h: roost"},
      {1.0f,  5.0f, 1.0f, 180.0f, 190.0f, "launch wheelspin at 18 km/h: slip throws the most"},
      {1.0f, 40.0f, 2.0f, 260.0f, 260.0f, "everything at once: held to the most the pool can show"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const float r = RoostRate(k, c.throttle, c.speed, c.slip);
    EXPECT_GE(r, c.atLeast) << c.what;
    EXPECT_LE(r, c.atMost) << c.what;
  }
  EXPECT_LT(SurfaceDustShare(Surface::Grass), SurfaceDustShare(Surface::Dirt));
  EXPECT_LT(SurfaceDustShare(Surface::Rock), SurfaceDustShare(Surface::Grass));
}

TEST(WheelDust, LandingBurstScalesWithTheImpact) {
  const WheelDustSettings k;
  EXPECT_EQ(LandingBurstCount(k, 0.5f), 0) << "a touchdown below 1 m/s raises none";
  EXPECT_GT(LandingBurstCount(k, 6.0f), LandingBurstCount(k, 3.0f));
  EXPECT_EQ(LandingBurstCount(k, 60.0f), k.landingMax);
}

// --- the ground under a wheel ----------------------------------------------------

// A 8 m square terrain at (10, 0, 20) whose west half (x < 4 m) is track.
struct TerrainFixture {
  Engine engine;
  GameObject& ground = engine.CreateObject("Terrain");
  GameObject& ramp = engine.CreateObject("Ramp");
  BoxCollider& groundCollider = ground.AddComponent<BoxCollider>();
  BoxCollider& rampCollider = ramp.AddComponent<BoxCollider>();
  TerrainFixture() {
    ground.transform().SetPosition({10.0f, 0.0f, 20.0f});
    auto data = std::make_shared<TerrainData>();
    data->Resize(5);
    data->size = {8.0f, 10.0f, 8.0f};
    for (int z = 0; z < 5; ++z)
      for (int x = 0; x < 5; ++x) data->SetMask(x, z, x <= 1 ? 1.0f : 0.0f);
    ground.AddComponent<Terrain>().terrainData = data;
  }
  WheelHit Hit(Collider* c, Vec3 point, Vec3 normal, const char* material = "default") {
    WheelHit h;
    h.collider = c;
    h.point = point;
    h.normal = glm::normalize(normal);
    h.material.name = material;
    return h;
  }
};

TEST(GroundSurface, TheTrackMaskAndTheSlopeTellTheGround) {
  TerrainFixture f;
  struct Case {
    bool onTerrain;
    Vec3 point, normal;
    Surface expected;
    const char* what;
    const char* material = "default";
  };
  // clang-format off
  const Case cases[] = {
      {true,  {11.0f, 0, 24.0f}, {0, 1, 0},    Surface::Dirt,  "on the track"},
      {true,  {17.0f, 0, 24.0f}, {0, 1, 0},    Surface::Grass, "beside it"},
      {true,  {13.5f, 0, 24.0f}, {0, 1, 0},    Surface::Grass, "the mask falls below one half 3 m in"},
      {true,  {11.0f, 0, 24.0f}, {1.2f, 1, 0}, Surface::Rock,  "a face steeper than the rock slope, even on the track"},
      {true,  {17.0f, 0, 24.0f}, {0.3f, 1, 0}, Surface::Grass, "a gentle slope stays grass"},
      {true,  {-50.0f, 0, 99.0f}, {0, 1, 0},   Surface::Dirt,  "off the grid: the nearest edge (track)"},
      {false, {17.0f, 0, 24.0f}, {0, 1, 0},    Surface::Dirt,  "a prop or ramp counts as the track"},
      {true,  {11.0f, 0, 24.0f}, {0, 1, 0},    Surface::Sand,  "a sand track", "sand"},
      {true,  {17.0f, 0, 24.0f}, {0, 1, 0},    Surface::Sand,  "sand beside it too", "sand"},
      {true,  {11.0f, 0, 24.0f}, {0, 1, 0},    Surface::Mud,   "a mud track", "mud"},
      {true,  {17.0f, 0, 24.0f}, {0, 1, 0},    Surface::Mud,   "mud beside it too", "mud"},
      {true,  {11.0f, 0, 24.0f}, {1.2f, 1, 0}, Surface::Rock,  "a steep face of sand shows rock", "sand"},
      {true,  {17.0f, 0, 24.0f}, {0, 1, 0},    Surface::Grass, "grass by its material as by its mask", "grass"},
      {false, {17.0f, 0, 24.0f}, {0, 1, 0},    Surface::Dirt,  "a ramp in the sand is the ramp's", "sand"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Collider* col = c.onTerrain ? static_cast<Collider*>(&f.groundCollider) : &f.rampCollider;
    EXPECT_EQ(SurfaceUnderWheel(f.Hit(col, c.point, c.normal, c.material)), c.expected) << c.what;
  }
  EXPECT_EQ(SurfaceUnderWheel(WheelHit{}), Surface::Dirt) << "no collider at all";
  EXPECT_NE(DustColor(Surface::Grass), DustColor(Surface::Dirt));
  EXPECT_NE(DustColor(Surface::Rock), DustColor(Surface::Dirt));
}

// --- wind and tyres ----------------------------------------------------------------

TEST(RideSound, WindRisesWithSpeed) {
  const RideSoundSettings k;
  EXPECT_EQ(WindVolume(k, 10.0f), 0.0f) << "no wind at walking pace";
  float last = 0.0f;
  for (float kmh : {30.0f, 50.0f, 70.0f, 90.0f}) {
    EXPECT_GT(WindVolume(k, kmh), last) << kmh << " km/h";
    EXPECT_GT(WindPitch(k, kmh), WindPitch(k, kmh - 20.0f)) << kmh << " km/h";
    last = WindVolume(k, kmh);
  }
  EXPECT_FLOAT_EQ(WindVolume(k, 140.0f), k.windVolume);
}

TEST(RideSound, TheGroundPicksTheTyreNoteAfterAMoment) {
  const SpeedSoundSet& sounds = SpeedSounds::Shared();
  // Each ground under the wheel has its own loop.
  const std::pair<Surface, ClipRef> loops[] = {{Surface::Dirt, sounds.tyreDirt},
                                               {Surface::Grass, sounds.tyreGrass},
                                               {Surface::Rock, sounds.tyreRock},
                                               {Surface::Sand, sounds.tyreSand},
                                               {Surface::Mud, sounds.tyreMud}};
  for (const auto& [surface, clip] : loops) {
    ASSERT_TRUE(clip) << SurfaceName(surface);
    EXPECT_EQ(TyreClipFor(sounds, surface), clip) << SurfaceName(surface);
  }
  // From the wheel's contact on a coast's and a forest's terrain to the loop.
  TerrainFixture f;
  EXPECT_EQ(
      TyreClipFor(sounds, SurfaceUnderWheel(f.Hit(&f.groundCollider, {11.0f, 0, 24.0f}, {0, 1, 0}, "sand"))),
      sounds.tyreSand);
  EXPECT_EQ(
      TyreClipFor(sounds, SurfaceUnderWheel(f.Hit(&f.groundCollider, {17.0f, 0, 24.0f}, {0, 1, 0}, "mud"))),
      sounds.tyreMud);
  // A set made before sand and mud had loops falls back to the dirt's.
  SpeedSoundSet old = sounds;
  old.tyreSand = old.tyreMud = nullptr;
  EXPECT_EQ(TyreClipFor(old, Surface::Sand), sounds.tyreDirt);
  EXPECT_EQ(TyreClipFor(old, Surface::Mud), sounds.tyreDirt);

  Engine engine;
  RideSound& ride = engine.CreateObject("bike").AddComponent<RideSound>();
  EXPECT_FALSE(ride.Hear(Surface::Grass, 0.1f)) << "a tenth of a second on the grass edge";
  EXPECT_FALSE(ride.Hear(Surface::Dirt, 0.1f));
  EXPECT_FALSE(ride.Hear(Surface::Grass, 0.1f)) << "the hold starts again";
  EXPECT_TRUE(ride.Hear(Surface::Grass, 0.1f));
  EXPECT_EQ(ride.surface, Surface::Grass);
  EXPECT_FALSE(ride.Hear(Surface::Grass, 1.0f)) << "no change, no new note";
  EXPECT_TRUE(ride.Hear(Surface::Rock, 0.2f));
}

// --- the race is the same with or without them ---------------------------------------

struct RaceRun {
  std::vector<std::uint64_t> hashes;
  std::uint32_t nextRandom = 0;
  int mostDust = 0, landings = 0;
  float loudestWind = 0.0f;
};

// Level 1 as the headless game runs it, the player's bike on the computer
// driver; with `effects` off the dust, the wind and tyre notes and the camera's
// shake and widening are disabled from the first frame.
RaceRun RideLevelOne(bool effects) {
  constexpr int kFrames = 1100, kCheckEvery = 275;
  TempDir dir;
  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 1, .headless = true});
  RegisterGameScenes(engine.scenes());
  AudioSystem::Of(engine);
  UISystem::Install(engine);
  engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  EXPECT_TRUE(engine.scenes().LoadScene("lvl1"));
  RaceRun run;
  bool driven = false;
  for (int frame = 1; frame <= kFrames; ++frame) {
    engine.Frame(1.0f / 60.0f);
    if (frame == 1 && !effects) {
      for (WheelDust* d : engine.FindObjectsOfType<WheelDust>(true)) d->SetEnabled(false);
      for (DustCloud* d : engine.FindObjectsOfType<DustCloud>(true)) d->SetEnabled(false);
      for (RideSound* s : engine.FindObjectsOfType<RideSound>(true)) s->SetEnabled(false);
      for (SmoothCam* c : engine.FindObjectsOfType<SmoothCam>(true)) {
        c->feel.maxShake = 0.0f;
        c->feel.fovPerKmh = 0.0f;
      }
    }
    for (MBike* bike : engine.FindObjectsOfType<MBike>())
      if (!bike->ai && !driven && bike->started()) {
        bike->driver = &bike->gameObject().AddComponent<RiderDriver>();
        driven = true;
      }
    for (RideSound* s : engine.FindObjectsOfType<RideSound>())
      if (s->windSource) run.loudestWind = std::max(run.loudestWind, s->windSource->volume);
    if (frame % kCheckEvery == 0) run.hashes.push_back(PhysicsWorld::Of(engine).StateHash());
    if (DustCloud* dust = engine.FindObjectOfType<DustCloud>())
      run.mostDust = std::max(run.mostDust, dust->pool.alive());
  }
  for (WheelDust* d : engine.FindObjectsOfType<WheelDust>()) run.landings += d->landings;
  EXPECT_TRUE(driven);
  run.nextRandom = engine.random().NextU32();
  return run;
}

TEST(SpeedEffects, NeverTouchTheRace) {
  const RaceRun with = RideLevelOne(true), without = RideLevelOne(false);
  EXPECT_EQ(with.hashes, without.hashes) << "the physics world differs with the effects on";
  EXPECT_EQ(with.nextRandom, without.nextRandom) << "an effect drew from the game's random numbers";
  // And the effects were there to be seen and heard.
  EXPECT_GT(with.mostDust, 50);
  EXPECT_GT(with.loudestWind, 0.1f);
  EXPECT_EQ(without.mostDust, 0);
}

}  // namespace
}  // namespace moto::test
