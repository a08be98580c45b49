// What a level file says: terrain, track, start, finish, respawn zones,
// props, weather, opponents and scoring. Distances in metres, angles in
// degrees, times in seconds; "at" places an element by its distance along
// the track's centreline from the first control point.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/MathTypes.h"
#include "platform/physics/GroundMaterial.h"

namespace moto {

// How the ground between the hills is shaped: rolling hills; benches cut in
// steps with sheer faces between them (a quarry); long wind-blown ridges
// falling to the sea on the +x side (dunes); hills closed in by high
// stepped walls (a canyon).
enum class TerrainShape { Hills, Terraces, Dunes, Canyon };

struct TerrainSettings {
  TerrainShape shape = TerrainShape::Hills;
  float size = 600.0f;   // square side, metres; the terrain spans 0 .. size on x and z
  float spacing = 1.0f;  // metres between height samples
  std::uint32_t seed = 1;
  float baseHeight = 20.0f;  // metres: the plain the hills stand on
  float hillHeight = 12.0f;  // metres, peak to mean
  float hillScale = 160.0f;  // metres between hills
  int octaves = 4;
  float rimHeight = 25.0f;   // metres the ground rises towards the edges, closing the valley
  float rimWidth = 60.0f;    // metres over which it rises
  float terraceStep = 6.0f;  // metres between benches (terraces, canyon walls)
  // Dunes: the height of the sea's surface; the ground falls below it over
  // the last `rimWidth` metres of the +x side.
  float seaLevel = 14.0f;
};

enum class FeatureKind { Tabletop, Double, Triple, StepUp, StepDown, Whoops, Roller, Berm, OffCamber };

// One shaped stretch of track. Not every field applies to every kind:
//   tabletop: length (take-off + top + landing), height; double/triple:
//   length, height (humps with gaps between); stepUp/stepDown: length,
//   height (the rise or drop); whoops/roller: length, height, spacing;
//   berm: length, bank (degrees, leaning into the turn); offCamber: length,
//   bank (degrees, falling away to the outside of the turn).
struct TrackFeature {
  FeatureKind kind = FeatureKind::Tabletop;
  float at = 0.0f;
  float length = 20.0f;
  float height = 2.0f;
  float spacing = 4.0f;
  float bank = 18.0f;
};

struct TrackSettings {
  float width = 8.0f;        // ridden surface, metres
  float shoulder = 8.0f;     // metres beyond each edge over which the track blends into the terrain
  float smoothing = 40.0f;   // metres: the ground line follows the terrain averaged over this length
  float maxGrade = 0.18f;    // steepest rise per metre of the ground line (features excepted)
  float sink = 0.3f;         // metres the ridden surface lies below the natural ground line
  bool closed = true;        // a loop: the last control point joins the first
  std::vector<Vec2> points;  // centreline control points (x, z)
  std::vector<TrackFeature> features;
};

enum class RespawnShape { Below, Box };
struct RespawnZone {
  RespawnShape shape = RespawnShape::Box;
  Vec3 center{0.0f};
  Vec3 size{10.0f};
  float depth = 15.0f;  // Below: metres under the lowest ground
};

// Floodlights: masts beside the track (along it, one side); ramps: kickers
// scattered off the track to play on (free ride).
enum class PropKind { Fence, HayBales, Tyres, Trees, Rocks, Banners, FinishArch, Floodlights, Ramps };
struct PropGroup {
  PropKind kind = PropKind::Fence;
  float from = 0.0f;       // along the track (fences, bales, tyres, banners)
  float to = 0.0f;         // 0 = to the end
  float spacing = 6.0f;    // metres between items
  int count = 0;           // scattered kinds (trees, rocks)
  float clearance = 6.0f;  // metres kept free beyond the track's edge
  float within = 0.0f;     // scattered kinds: metres past the clearance they stand within; 0 = anywhere
};

enum class TimeOfDay { Morning, Noon, Evening, Dusk, Night };
// The ground's look: grass valley, dry quarry, sandy coast, forest, mountain.
enum class Biome { Valley, Quarry, Coast, Forest, Mountain };
struct Weather {
  Biome biome = Biome::Valley;
  TimeOfDay timeOfDay = TimeOfDay::Noon;
  float fogDensity = 0.002f;  // per metre
  bool rain = false;
  bool lightning = false;
  Color sky{0.45f, 0.65f, 0.95f, 1.0f};
};

struct Opponent {
  int bike = 0;
  int rider = 0;
  float skill = 0.8f;  // 0 timid .. 1 flat out
};

// The level's own choice of ground (file field "ground"): an empty name or a
// negative slope keeps the biome's from assets/ground.json; materials named
// here are added to the table or replace its entries for this level.
struct GroundOverride {
  std::string track, offTrack, steep;
  float steepSlope = -1.0f;
  std::map<std::string, GroundMaterial> materials;
};

enum class LevelKind { Career, FreeRide, QuickRace };

struct LevelData {
  std::string file;  // where it came from, for messages
  LevelKind kind = LevelKind::Career;
  int level = 1;
  std::string name;
  std::string character;  // a line on how the track rides, for the level menu
  TerrainSettings terrain;
  TrackSettings track;
  float pathNodeSpacing = 4.0f;
  float startAt = 8.0f;   // start line along the track
  float finishAt = 0.0f;  // 0: just before the start on a loop, the end otherwise
  std::vector<RespawnZone> respawnZones;
  std::vector<PropGroup> props;
  Weather weather;
  GroundOverride ground;
  std::vector<Opponent> opponents;
  // Five stars at or under maxCoinTime, one above minCoinTime.
  float minCoinTime = 0.0f;
  float maxCoinTime = 0.0f;
  int coinPerStar = 50;
};

struct LevelLoadResult {
  std::optional<LevelData> level;
  std::string error;  // "<file>: <field>: <what is wrong>", one line
};

// Parses a level file's text. Every field is checked; the first fault is
// reported with the file and the field's path.
LevelLoadResult ParseLevel(const std::string& text, const std::string& file);
LevelLoadResult LoadLevelFile(const std::string& path);

}  // namespace moto
