#include "scenes/level/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "common/Numbering.h"
#include "platform/core/Random.h"

namespace moto {

namespace {

constexpr float kMaxTimes[8] = {90, 50, 100, 90, 90, 60, 90, 60};
constexpr float kMinTimes[8] = {160, 74, 184, 146, 150, 94, 154, 90};

struct PackStyle {
  Biome biome;
  TimeOfDay time;
  float fog;
  bool rain, lightning;
  float hillHeight;
  float jumpShare;   // share of the features that are jumps
  float whoopShare;  // share that are whoops and rollers
  float jumpHeight;  // metres
};

const PackStyle kPacks[5] = {
    {Biome::Valley, TimeOfDay::Noon, 0.0018f, false, false, 10.0f, 0.35f, 0.35f, 2.0f},
    {Biome::Quarry, TimeOfDay::Morning, 0.0025f, false, false, 16.0f, 0.6f, 0.15f, 2.8f},
    {Biome::Coast, TimeOfDay::Evening, 0.0030f, false, false, 6.0f, 0.3f, 0.55f, 2.2f},
    {Biome::Forest, TimeOfDay::Dusk, 0.0045f, false, false, 12.0f, 0.35f, 0.25f, 2.4f},
    {Biome::Mountain, TimeOfDay::Night, 0.0060f, true, true, 24.0f, 0.55f, 0.2f, 3.2f},
};

// Track length for a level: the star band's middle time at the pace a good
// rider keeps (about 12 m/s of game time on these tracks).
float TargetLength(int level) {
  if (level >= 1 && level <= 8) return 12.0f * 0.5f * (kMaxTimes[level - 1] + kMinTimes[level - 1]) * 0.8f;
  return 1100.0f + 60.0f * float(level - 8);
}

// A loop around the terrain's middle: radius varies with the angle so the
// track has straights, sweepers and a few tighter corners.
std::vector<Vec2> LoopPoints(Random& random, float length, float terrainSize) {
  const int count = 12 + random.Range(0, 5);
  std::vector<float> radii(static_cast<std::size_t>(count));
  // Alternating deep and shallow points give sweepers and tighter corners.
  for (std::size_t i = 0; i < radii.size(); ++i)
    radii[i] = i % 2 ? random.Range(0.45f, 0.8f) : random.Range(0.75f, 1.0f);
  // Perimeter of the unscaled loop, then scale to the wanted length.
  auto pointAt = [&radii, count, terrainSize](int i, float scale) {
    const float angle = 2.0f * kPi * float(i) / float(count);
    const float r = radii[static_cast<std::size_t>(i)] * scale;
    return Vec2(terrainSize * 0.5f + r * std::cos(angle), terrainSize * 0.5f + r * std::sin(angle));
  };
  float perimeter = 0.0f;
  for (int i = 0; i < count; ++i) perimeter += glm::length(pointAt((i + 1) % count, 1.0f) - pointAt(i, 1.0f));
  const float scale = std::min(length / perimeter, terrainSize * 0.5f - 90.0f);
  std::vector<Vec2> points;
  for (int i = 0; i < count; ++i) points.push_back(pointAt(i, scale));
  return points;
}

std::vector<TrackFeature> Features(Random& random, const PackStyle& style, float length, int level) {
  std::vector<TrackFeature> out;
  // Leave the start straight and the run to the finish clear.
  for (float at = 120.0f; at < length - 80.0f; at += random.Range(70.0f, 120.0f)) {
    TrackFeature f;
    f.at = at;
    const float pick = random.Value();
    const float harder = std::min(1.0f, float(level) / 20.0f);
    if (pick < style.jumpShare) {
      const float kind = random.Value();
      f.kind = kind < 0.5f - 0.3f * harder ? FeatureKind::Tabletop
               : kind < 0.8f               ? FeatureKind::Double
                                           : (harder > 0.5f ? FeatureKind::Triple : FeatureKind::StepUp);
      f.height = style.jumpHeight * random.Range(0.8f, 1.1f);
      f.length = f.kind == FeatureKind::Triple ? 45.0f : random.Range(26.0f, 34.0f);
    } else if (pick < style.jumpShare + style.whoopShare) {
      f.kind = random.Value() < 0.5f ? FeatureKind::Whoops : FeatureKind::Roller;
      f.length = random.Range(24.0f, 40.0f);
      f.height = f.kind == FeatureKind::Whoops ? random.Range(0.6f, 0.9f) : random.Range(0.9f, 1.4f);
      f.spacing = f.kind == FeatureKind::Whoops ? 4.0f : 10.0f;
    } else {
      f.kind = FeatureKind::Berm;
      f.length = random.Range(35.0f, 55.0f);
      f.bank = random.Range(12.0f, 20.0f);
    }
    out.push_back(f);
  }
  return out;
}

}  // namespace

float CareerMaxCoinTime(int level) { return level >= 1 && level <= 8 ? kMaxTimes[level - 1] : 0.0f; }
float CareerMinCoinTime(int level) { return level >= 1 && level <= 8 ? kMinTimes[level - 1] : 0.0f; }

LevelData GenerateLevel(int level, LevelKind kind) {
  LevelData L;
  L.kind = kind;
  L.level = std::clamp(level, 1, kCareerLevelCount);
  const int pack = kind == LevelKind::FreeRide ? std::clamp(level, 1, 4) : PackOfLevel(L.level);
  const PackStyle& style = kPacks[pack - 1];
  Random random(9000u + static_cast<std::uint64_t>(L.level) * 31u +
                (kind == LevelKind::FreeRide ? 500u : 0u));
  L.file =
      (kind == LevelKind::FreeRide ? "generated free ride " : "generated level ") + std::to_string(level);
  L.name = L.file;
  const float length = kind == LevelKind::FreeRide ? 1800.0f : TargetLength(L.level);

  L.terrain.size = 700.0f;
  L.terrain.seed =
      4000u + static_cast<std::uint32_t>(L.level) * 17u + (kind == LevelKind::FreeRide ? 3u : 0u);
  L.terrain.hillHeight = style.hillHeight;
  L.terrain.rimHeight = pack == 5 ? 60.0f : 30.0f;
  L.track.width = pack == 4 ? 7.5f : 9.0f;
  L.track.points = LoopPoints(random, length, L.terrain.size);
  L.track.features = Features(random, style, length, L.level);
  L.startAt = 12.0f;
  L.respawnZones.push_back({RespawnShape::Below, Vec3(0.0f), Vec3(0.0f), 15.0f});
  L.props = {{PropKind::Fence, 0, 0, 5, 0, 0},
             {PropKind::Banners, 0, 40, 10, 0, 0},
             {PropKind::FinishArch, 0, 0, 1, 0, 0},
             {PropKind::Trees, 0, 0, 1, pack == 4 ? 600 : 220, 8},
             {PropKind::Rocks, 0, 0, 1, pack == 2 || pack == 5 ? 200 : 60, 4}};
  L.weather.biome = style.biome;
  L.weather.timeOfDay = style.time;
  L.weather.fogDensity = style.fog;
  L.weather.rain = style.rain;
  L.weather.lightning = style.lightning;
  // The rivals get quicker pack by pack: 0.65 / 0.75 / 0.85 in the second
  // pack, a tenth more in each pack after it, 1 at most. A level file's own
  // "opponents" replace these.
  for (int i = 0; i < 3; ++i)
    L.opponents.push_back({(L.level + 2 * i + 1) % 11, (L.level + 3 * i + 1) % 8,
                           std::min(0.45f + 0.1f * float(pack) + 0.1f * float(i), 1.0f)});
  if (L.level <= 8 && kind != LevelKind::FreeRide) {
    L.maxCoinTime = kMaxTimes[L.level - 1];
    L.minCoinTime = kMinTimes[L.level - 1];
  } else {
    // Provisional star times for levels without a table row: the pace of the
    // table's levels applied to this length.
    L.maxCoinTime = std::round(length / 14.0f);
    L.minCoinTime = std::round(length / 8.5f);
  }
  return L;
}

}  // namespace moto
