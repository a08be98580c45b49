// The generated levels: each pack's place and lesson as a style, each level
// as a plan (its seed, length, name, character and the order of its
// features), and the layout rules that put jumps on the straights and
// berms in the corners.
#include "scenes/level/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/Numbering.h"
#include "platform/core/Random.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/TrackShape.h"

namespace moto {

namespace {

constexpr float kMaxTimes[8] = {90, 50, 100, 90, 90, 60, 90, 60};
constexpr float kMinTimes[8] = {160, 74, 184, 146, 150, 94, 154, 90};

// --- packs ------------------------------------------------------------------------

struct PackStyle {
  Biome biome;
  TimeOfDay time;
  float fog;
  bool rain, lightning;
  TerrainShape shape;
  float hillHeight, hillScale, rimHeight, rimWidth, terraceStep;
  float terrainSize;
  float width;
  float shoulder;      // metres over which the track blends into the land: the pit floor in a quarry
  float bounds;        // metres from the centreline where the course ends (respawn zones beyond)
  float jumpHeight;    // metres, the pack's typical take-off
  float whoopHeight;   // metres
  float whoopSpacing;  // metres between bumps
  int trees, treeBelt, rocks;
  float treeClearance;          // metres beyond the shoulder kept free of trees
  const char* corners;          // per corner in turn: B berm, O off-camber, F flat
  float rivalSkill, rivalStep;  // the slowest rival's skill and the step to the next
  int rivalBike;                // the slowest rival's bike
};

// clang-format off
const PackStyle kPacks[5] = {
    // A green valley of hard-packed dirt: tabletops, rollers and berms.
    {Biome::Valley, TimeOfDay::Noon, 0.0018f, false, false, TerrainShape::Hills,
     10.0f, 170.0f, 30.0f, 70.0f, 6.0f, 700.0f, 9.0f, 8.0f, 40.0f, 2.2f, 0.7f, 4.0f, 160, 60, 60, 8.0f, "BBF", 0.45f, 0.1f, 0},
    // A quarry cut in grey benches: jumps over the steps, flat turns on gravel.
    {Biome::Quarry, TimeOfDay::Morning, 0.0022f, false, false, TerrainShape::Terraces,
     18.0f, 150.0f, 36.0f, 70.0f, 5.0f, 700.0f, 9.0f, 26.0f, 42.0f, 2.4f, 0.7f, 4.0f, 30, 0, 320, 6.0f, "FBFO", 0.50f, 0.05f, 1},
    // Coastal dunes of soft sand by the sea: whoops and long sweepers.
    {Biome::Coast, TimeOfDay::Evening, 0.0020f, false, false, TerrainShape::Dunes,
     5.0f, 60.0f, 14.0f, 170.0f, 6.0f, 700.0f, 10.0f, 10.0f, 40.0f, 2.2f, 0.8f, 4.5f, 70, 20, 40, 6.0f, "BOB", 0.60f, 0.05f, 2},
    // A narrow forest track of mud and roots under dense trees: tight berms.
    {Biome::Forest, TimeOfDay::Dusk, 0.0040f, false, false, TerrainShape::Hills,
     12.0f, 120.0f, 30.0f, 60.0f, 6.0f, 700.0f, 7.5f, 6.0f, 30.0f, 2.2f, 0.45f, 2.5f, 250, 450, 60, 8.0f, "BBOB", 0.70f, 0.05f, 4},
    // A canyon under floodlights in the storm: big gaps and step-ups.
    {Biome::Mountain, TimeOfDay::Night, 0.0040f, true, true, TerrainShape::Canyon,
     12.0f, 170.0f, 70.0f, 90.0f, 10.0f, 720.0f, 9.5f, 18.0f, 40.0f, 2.8f, 0.8f, 4.0f, 50, 0, 220, 8.0f, "BOFB", 0.85f, 0.05f, 6},
};
// clang-format on

// --- levels -----------------------------------------------------------------------

// Straight-line features in the order the track meets them (cycled):
// T tabletop, D double, 3 triple, U step-up, N step-down, W whoops,
// R rhythm (rollers at one pace), '-' a plain straight.
struct LevelPlan {
  std::uint32_t seed;
  float length;      // metres of centreline wanted
  int points;        // control points round the loop
  float depth;       // 0 round .. 1 deep bays between the sweepers
  float aspect;      // stretch along x over z
  const char* name;  // shown in the menus
  const char* character;
  const char* straights;
  // Star times, seconds: five stars at or under `five`, one star above
  // `one`; from the calibration run (bench/scenes/TrackCalibration.cpp),
  // which leaves bike 0's time 5% inside the four-star band.
  // Levels 1-8 keep the career table's.
  float five = 0.0f, one = 0.0f;
};

// clang-format off
const LevelPlan kCareer[20] = {
    // Pack 1 (levels 1-4 are authored files; these plans are their stand-ins).
    {11, 1100, 12, 0.60f, 1.2f, "Green Valley", "Wide open loop: tabletops and rollers", "TWRT"},
    {12, 700, 10, 0.60f, 1.0f, "Meadow Sprint", "Short and quick", "TR"},
    {13, 1250, 13, 0.70f, 1.3f, "River Bend", "Long sweepers by the river", "TWDR"},
    {14, 1150, 12, 0.70f, 1.1f, "Hay Fields", "Berms and a double", "DTWR"},
    // Pack 2: the quarry.
    {21, 1550, 12, 0.30f, 1.3f, "Grey Benches", "Tabletops down the quarry's steps", "TUTW"},
    {22, 1020, 10, 0.30f, 1.0f, "Gravel Pit", "A short pit of flat gravel turns", "TRU"},
    {23, 1430, 13, 0.30f, 1.4f, "Rock Terraces", "Step-ups between sheer rock walls", "UTDN"},
    {24, 970, 11, 0.30f, 1.1f, "Crusher Run", "Doubles and tight gravel corners", "TDRU"},
    // Pack 3: the coast.
    {31, 1300, 12, 0.40f, 1.5f, "Sea Dunes", "Whoops across the dunes", "WTWR", 70, 118},
    {32, 1380, 13, 0.45f, 1.3f, "Sand Bar", "Long sweepers in soft sand", "RWDW", 85, 122},
    {33, 1450, 12, 0.50f, 1.6f, "Lighthouse Point", "Rhythm lanes and off-camber bends", "WRTW", 83, 121},
    {35, 1520, 14, 0.50f, 1.2f, "Low Tide", "A long beach lap with a double", "DWRWT", 93, 136},
    // Pack 4: the forest.
    {41, 1350, 12, 0.50f, 1.1f, "Pine Hollow", "Narrow mud between the trees", "WTRW", 77, 112},
    {42, 1420, 12, 0.55f, 1.3f, "Root Alley", "Roots and tight berms", "RWDW", 88, 126},
    {43, 1500, 13, 0.60f, 1.0f, "Dark Thicket", "Berm after berm at dusk", "WTWU", 90, 130},
    {44, 1580, 13, 0.55f, 1.4f, "Logging Road", "A long forest lap with a triple", "W3RWT", 97, 140},
    // Pack 5: the night canyon.
    {51, 1500, 13, 0.50f, 1.3f, "Floodlit Gorge", "Big gaps under the floodlights", "DU3T", 107, 155},
    {52, 1580, 14, 0.50f, 1.2f, "Storm Canyon", "Step-ups in the rain", "U3DW", 112, 160},
    {53, 1660, 14, 0.55f, 1.5f, "Red Walls", "Triples between the canyon walls", "3DUN", 130, 192},
    {54, 1750, 15, 0.55f, 1.3f, "Thunder Ridge", "The longest lap: every kind of jump", "D3UTW", 135, 194},
};
// Free rides: the pack's place opened up, a loop to follow and ramps all about.
const LevelPlan kFreeRide[4] = {
    {61, 1500, 12, 0.40f, 1.2f, "Valley Playground", "Open meadow with ramps", "TRTW"},
    {62, 1500, 12, 0.40f, 1.3f, "Quarry Playground", "Ramps on the quarry floor", "TUDT", 95, 111},
    {63, 1500, 12, 0.40f, 1.5f, "Beach Playground", "Ramps along the dunes", "WTRD", 95, 111},
    {64, 1500, 14, 0.50f, 1.2f, "Forest Playground", "Clearings with ramps", "TWRU", 91, 105},
};
// clang-format on

// --- the loop -----------------------------------------------------------------------

// A loop around `centre`: radius varies with the angle so the track has
// straights, sweepers and a few tighter corners; scaled to the wanted length.
std::vector<Vec2> LoopPoints(Random& random, const LevelPlan& plan, float depth, Vec2 centre,
                             float maxRadius) {
  const int count = plan.points;
  std::vector<float> radii(static_cast<std::size_t>(count));
  // Alternating deep and shallow points give sweepers and tighter corners;
  // how deep each bay goes varies, so no two corners are alike.
  for (std::size_t i = 0; i < radii.size(); ++i)
    radii[i] = i % 2 ? 1.0f - depth * random.Range(0.3f, 1.0f) : random.Range(0.85f, 1.0f);
  auto pointAt = [&](int i, float scale) {
    const float angle = 2.0f * kPi * float(i) / float(count);
    const float r = radii[static_cast<std::size_t>(i)] * scale;
    return centre + Vec2(r * plan.aspect * std::cos(angle), r * std::sin(angle));
  };
  float perimeter = 0.0f;
  for (int i = 0; i < count; ++i) perimeter += glm::length(pointAt((i + 1) % count, 1.0f) - pointAt(i, 1.0f));
  // The curve through the points runs a little longer than the polygon.
  const float scale = std::min(plan.length * 0.95f / perimeter, maxRadius / std::max(plan.aspect, 1.0f));
  std::vector<Vec2> points;
  for (int i = 0; i < count; ++i) points.push_back(pointAt(i, scale));
  return points;
}

// --- features -----------------------------------------------------------------------

// Parallel stretches stay apart: no two points of the centreline more than
// 60 m apart along it come closer than the track's width and 12 m.
bool KeepsApart(const TrackShape& t) {
  const auto& samples = t.samples();
  const float gap = t.width() + 12.0f;
  for (std::size_t i = 0; i < samples.size(); i += 4)
    for (std::size_t j = i + 120; j < samples.size(); j += 2) {
      const float along = std::min(samples[j].s - samples[i].s, t.length() - (samples[j].s - samples[i].s));
      if (along > 60.0f && glm::length(samples[i].xz - samples[j].xz) < gap) return false;
    }
  return true;
}

float MaxCurvature(const TrackShape& t, float from, float to) {
  float k = 0.0f;
  for (float s = from; s <= to; s += TrackShape::kSampleStep) k = std::max(k, std::fabs(t.At(s).curvature));
  return k;
}

// The start line on the straightest stretch: 60 m of run to the finish
// before it and 40 m of start straight after it, so the pack lines up
// straight and nobody cuts the last bend past the finish.
float StartLine(const TrackShape& t) {
  float best = 12.0f, bestK = 1e9f;
  for (float s = 12.0f; s < t.length() + 12.0f; s += 4.0f) {
    const float k = MaxCurvature(t, s - 60.0f, s + 40.0f);
    if (k < bestK) best = s, bestK = k;
  }
  return t.Wrap(best);
}

TrackFeature Straight(char code, const PackStyle& p, int level) {
  // Later levels of a pack jump a little higher.
  const float lift = 1.0f + 0.05f * float((level - 1) % 4);
  TrackFeature f;
  switch (code) {
    case 'T':
      f = {FeatureKind::Tabletop, 0, 30.0f, p.jumpHeight * lift, 4, 0};
      break;
    case 'D':
      f = {FeatureKind::Double, 0, 34.0f, p.jumpHeight * 0.9f * lift, 4, 0};
      break;
    case '3':
      f = {FeatureKind::Triple, 0, 48.0f, p.jumpHeight * 0.85f * lift, 4, 0};
      break;
    case 'U':
      f = {FeatureKind::StepUp, 0, 26.0f, p.jumpHeight * 1.1f * lift, 4, 0};
      break;
    case 'N':
      f = {FeatureKind::StepDown, 0, 26.0f, p.jumpHeight * lift, 4, 0};
      break;
    case 'W':
      f = {FeatureKind::Whoops, 0, 32.0f, p.whoopHeight, p.whoopSpacing, 0};
      break;
    case 'R':
      f = {FeatureKind::Roller, 0, 44.0f, 1.3f * lift, 11.0f, 0};
      break;
    default:
      f.length = 0.0f;
      break;
  }
  return f;
}

// Jumps and bumps on the straights (in the plan's order), a berm, an
// off-camber or a flat turn in each corner (in the pack's order). The start
// straight and the run to the finish stay clear.
std::vector<TrackFeature> PlaceFeatures(const TrackShape& t, const LevelPlan& plan, const PackStyle& p,
                                        int level, float startAt, const char* corners) {
  std::vector<TrackFeature> out;
  // Distances run from the start line round to the finish, so the start
  // straight and the run to the finish stay clear.
  const float end = startAt + t.length() - 50.0f;
  std::size_t straight = 0, corner = 0;
  const std::string codes = plan.straights, turns = corners;
  float s = startAt + 70.0f, last = 0.0f;  // last: where the previous feature ends
  while (s < end) {
    const float k = std::fabs(t.At(s).curvature);
    if (k > 0.02f && k >= std::fabs(t.At(s - 2.0f).curvature) && k >= std::fabs(t.At(s + 2.0f).curvature)) {
      // A corner's apex: the turn spans where it bends at least half as hard.
      float a = s, b = s;
      while (a > s - 40.0f && std::fabs(t.At(a).curvature) > 0.5f * k) a -= 1.0f;
      while (b < s + 40.0f && std::fabs(t.At(b).curvature) > 0.5f * k) b += 1.0f;
      // Centred on the apex, from 5 m before the turn to 5 m after it.
      const float length = std::max(24.0f, 2.0f * std::max(s - a, b - s) + 10.0f), from = s - 0.5f * length;
      const char turn = turns[corner++ % turns.size()];
      if (turn != 'F' && from > last) {
        out.push_back({turn == 'O' ? FeatureKind::OffCamber : FeatureKind::Berm, t.Wrap(from), length, 0, 4,
                       turn == 'O' ? 7.0f : 14.0f + 1.5f * float((level - 1) % 4)});
        last = from + length;
      }
      s = std::max(s + 8.0f, from + length + 8.0f);
      continue;
    }
    TrackFeature f = Straight(codes[straight % codes.size()], p, level);
    // A jump wants a straight run-up and a straight landing.
    if (f.length > 0.0f && s + f.length < end && MaxCurvature(t, s - 15.0f, s + f.length + 25.0f) < 0.025f) {
      f.at = t.Wrap(s);
      out.push_back(f);
      last = s + f.length;
      ++straight;
      s += f.length + 30.0f;
      continue;
    }
    if (f.length <= 0.0f) ++straight, s += 40.0f;
    s += 4.0f;
  }
  return out;
}

// --- respawn zones ----------------------------------------------------------------

// The course's bounds: ground farther than `bounds` metres from the
// centreline is out of bounds, so a bike that runs off into a quarry's
// pits, a canyon's gullies or the open dunes is put back on the track
// rather than lost out there. Cells of 10 m wholly beyond the bounds, runs of
// them along x merged into one box from under the ground to above it.
void AddBounds(LevelData& L, float bounds) {
  const TerrainSettings T = L.terrain;
  const TrackShape track(L.track, [](float, float) { return 0.0f; });
  const float cell = 10.0f, reach = bounds + cell * 0.71f;
  const int cells = static_cast<int>(T.size / cell);
  // Cells within reach of the centreline: each sample marks the square of
  // cells around it whose centres it reaches.
  std::vector<std::uint8_t> inside(static_cast<std::size_t>(cells * cells), 0);
  const int span = static_cast<int>(std::ceil(reach / cell));
  for (std::size_t k = 0; k < track.samples().size(); k += 4) {
    const Vec2 p = track.samples()[k].xz;
    const int ci = static_cast<int>(p.x / cell), cj = static_cast<int>(p.y / cell);
    for (int j = std::max(0, cj - span); j <= std::min(cells - 1, cj + span); ++j)
      for (int i = std::max(0, ci - span); i <= std::min(cells - 1, ci + span); ++i) {
        const Vec2 d = Vec2((float(i) + 0.5f) * cell, (float(j) + 0.5f) * cell) - p;
        if (glm::dot(d, d) < reach * reach) inside[static_cast<std::size_t>(j * cells + i)] = 1;
      }
  }
  for (int j = 0; j < cells; ++j) {
    int length = 0;
    float lo = 0.0f, hi = 0.0f;
    auto flush = [&](int i) {
      if (length == 0) return;
      const float x0 = float(i - length) * cell, x1 = float(i) * cell;
      L.respawnZones.push_back({RespawnShape::Box,
                                Vec3(0.5f * (x0 + x1), 0.5f * (lo + hi), (float(j) + 0.5f) * cell),
                                Vec3(x1 - x0, hi - lo, cell), 0.0f});
      length = 0;
    };
    for (int i = 0; i < cells; ++i) {
      const Vec2 c((float(i) + 0.5f) * cell, (float(j) + 0.5f) * cell);
      if (inside[static_cast<std::size_t>(j * cells + i)]) {
        flush(i);
        continue;
      }
      float g = 1e9f, gHi = -1e9f;
      for (float dx : {-0.5f, 0.0f, 0.5f})
        for (float dz : {-0.5f, 0.0f, 0.5f}) {
          const float h = NaturalHeight(T, c.x + dx * cell, c.y + dz * cell);
          g = std::min(g, h), gHi = std::max(gHi, h);
        }
      if (length == 0) lo = g - 4.0f, hi = gHi + 3.0f;
      lo = std::min(lo, g - 4.0f), hi = std::max(hi, gHi + 3.0f);
      ++length;
    }
    flush(cells);
  }
}

// --- props --------------------------------------------------------------------------

std::vector<PropGroup> Props(const PackStyle& p, int pack, bool freeRide) {
  std::vector<PropGroup> props = {
      {PropKind::Fence, 0, 0, 5, 0, 0},
      {PropKind::Banners, 0, 40, 10, 0, 0},
      {PropKind::FinishArch, 0, 0, 1, 0, 0},
      {PropKind::Trees, 0, 0, 1, p.trees, p.treeClearance},
      // and a belt of them close beside the track
      {PropKind::Trees, 0, 0, 1, freeRide ? 0 : p.treeBelt, p.treeClearance, 22.0f},
      {PropKind::Rocks, 0, 0, 1, p.rocks, 4}};
  if (pack == 2) props.push_back({PropKind::Tyres, 60, 0, 90, 0, 0});  // stacks beside the gravel
  if (pack == 1 || pack == 3) props.push_back({PropKind::HayBales, 60, 0, 70, 0, 0});
  if (pack == 5) props.push_back({PropKind::Floodlights, 0, 0, 42, 0, 0});
  if (freeRide) props.push_back({PropKind::Ramps, 0, 0, 1, 40, 3, 70});
  return props;
}

}  // namespace

float CareerMaxCoinTime(int level) { return level >= 1 && level <= 8 ? kMaxTimes[level - 1] : 0.0f; }
float CareerMinCoinTime(int level) { return level >= 1 && level <= 8 ? kMinTimes[level - 1] : 0.0f; }

LevelData GenerateLevel(int level, LevelKind kind) {
  LevelData L;
  L.kind = kind;
  const bool freeRide = kind == LevelKind::FreeRide;
  L.level = std::clamp(level, 1, freeRide ? kFreeRideLevelCount : kCareerLevelCount);
  const int pack = freeRide ? L.level : PackOfLevel(L.level);
  const PackStyle& style = kPacks[pack - 1];
  const LevelPlan& plan = freeRide ? kFreeRide[L.level - 1] : kCareer[L.level - 1];
  Random random(9000u + plan.seed * 31u);
  L.file = (freeRide ? "generated free ride " : "generated level ") + std::to_string(L.level);
  L.name = plan.name;
  L.character = plan.character;

  TerrainSettings& T = L.terrain;
  T.shape = style.shape;
  // Room for the loop: longer laps need a wider valley (and the coast its sea).
  T.size = std::clamp(plan.length * 0.38f + 260.0f, style.terrainSize, 1000.0f) +
           (style.shape == TerrainShape::Dunes ? style.rimWidth : 0.0f);
  T.seed = 4000u + plan.seed * 17u;
  T.hillHeight = freeRide ? style.hillHeight * 0.6f : style.hillHeight;
  T.hillScale = style.hillScale;
  T.rimHeight = style.rimHeight;
  T.rimWidth = style.rimWidth;
  T.terraceStep = style.terraceStep;
  T.seaLevel = T.baseHeight - 6.0f;
  L.track.width = style.width;
  L.track.shoulder = style.shoulder;
  // The benches and walls are the land's; the ground line over them rides
  // smooth, leaving the air to the jumps.
  L.track.maxGrade = pack == 2 || pack == 5 ? 0.12f : 0.15f;
  L.track.smoothing = pack == 2 || pack == 5 ? 90.0f : 50.0f;
  // The sea takes the +x side of the coast: the loop keeps to the land.
  const float land = style.shape == TerrainShape::Dunes ? T.size - T.rimWidth : T.size;
  const Vec2 centre(style.shape == TerrainShape::Dunes ? (land - 10.0f) * 0.5f + 20.0f : T.size * 0.5f,
                    T.size * 0.5f);
  const float room = std::min(land * 0.5f - 10.0f, T.size * 0.5f) - 85.0f;
  L.startAt = 12.0f;
  // Curvature does not depend on the ground: a flat shape finds the corners.
  // Bays too deep for the loop bring its stretches together: shallower ones.
  std::unique_ptr<TrackShape> shape;
  for (float depth = plan.depth; !shape || (!KeepsApart(*shape) && depth > 0.1f); depth *= 0.85f) {
    L.track.points = LoopPoints(random, plan, depth, centre, room);
    shape = std::make_unique<TrackShape>(L.track, [](float, float) { return 0.0f; });
  }
  const TrackShape& flat = *shape;
  L.startAt = StartLine(flat);
  // Path nodes about 4 m apart, spaced so that the lap's last node lies
  // 1.5 m short of the finish (6 m before the start line): a bike put back
  // at the last node faces the line and rides through it.
  L.pathNodeSpacing = flat.length() / (std::round(flat.length() / 4.0f) + 0.875f);
  // A free ride's loop turns flat: banked at its tight corners it held the
  // driver fast where the berm ran out.
  L.track.features = PlaceFeatures(flat, plan, style, L.level, L.startAt, freeRide ? "F" : style.corners);

  L.respawnZones.push_back({RespawnShape::Below, Vec3(0.0f), Vec3(0.0f), 15.0f});
  if (style.shape == TerrainShape::Dunes)  // into the sea: back on the track
    L.respawnZones.push_back({RespawnShape::Box,
                              Vec3(T.size - T.rimWidth * 0.35f, T.seaLevel - 3.0f, T.size * 0.5f),
                              Vec3(T.rimWidth * 0.7f, 6.0f, T.size), 0.0f});
  AddBounds(L, freeRide ? 110.0f : style.bounds);
  L.props = Props(style, pack, freeRide);
  L.weather.biome = style.biome;
  L.weather.timeOfDay = style.time;
  L.weather.fogDensity = style.fog;
  L.weather.rain = style.rain;
  L.weather.lightning = style.lightning;
  // Rivals climb pack by pack: better bikes, and more of their pace kept
  // through the bends.
  for (int i = 0; i < 3; ++i)
    L.opponents.push_back({std::min(10, style.rivalBike + i), (L.level + 3 * i + 1) % 8,
                           std::min(1.0f, style.rivalSkill + style.rivalStep * float(i))});
  L.coinPerStar = freeRide ? 20 : 50;
  if (!freeRide && L.level <= 8) {
    L.maxCoinTime = kMaxTimes[L.level - 1];
    L.minCoinTime = kMinTimes[L.level - 1];
  } else if (plan.five > 0.0f) {
    L.maxCoinTime = plan.five;
    L.minCoinTime = plan.one;
  } else {
    // A plan not yet calibrated: the career table's pace over its length.
    L.maxCoinTime = std::round(plan.length / 14.0f);
    L.minCoinTime = std::round(plan.length / 8.5f);
  }
  return L;
}

}  // namespace moto
