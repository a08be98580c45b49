/*
 * Draws a laid-out level as a square picture and computes a key from level data. DrawTrackMap
 * paints in layers, each over the last: ground, props, respawn zones, track, features, start and
 * finish bars, then path nodes, so the order decides what stays visible. World x and z share one
 * scale, and z is flipped because picture rows run downwards.
 */
#include "scenes/level/TrackMap.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "replay/ReplayFile.h"
#include "scenes/level/MapCanvas.h"

namespace moto {
namespace {

// A square map.
class Canvas : public MapCanvas {
 public:
  explicit Canvas(int side) : MapCanvas(side, side) {}
};

Rgb PropColour(PropKind k) {
  switch (k) {
    case PropKind::Trees:
      return {0.05f, 0.35f, 0.1f};
    case PropKind::Rocks:
      return {0.6f, 0.6f, 0.62f};
    case PropKind::Fence:
      return {0.9f, 0.3f, 0.25f};
    case PropKind::HayBales:
      return {0.95f, 0.85f, 0.4f};
    case PropKind::Tyres:
      return {0.05f, 0.05f, 0.05f};
    case PropKind::Banners:
      return {0.2f, 0.4f, 1.0f};
    case PropKind::FinishArch:
      return {1, 1, 1};
    case PropKind::Floodlights:
      return {1.0f, 1.0f, 0.5f};
    case PropKind::Ramps:
      return {1.0f, 0.5f, 0.1f};
  }
  return {1, 1, 1};
}

// Hashes the value's own bytes, with seed as the hash so far, so calls can be chained. A vector
// passed here would hash its pointers rather than its elements, so containers are walked item by
// item.
template <typename T>
std::uint64_t HashOf(const T& value, std::uint64_t seed) {
  return replay::HashBytes(std::string_view(reinterpret_cast<const char*>(&value), sizeof value), seed);
}

}  // namespace

// The first feature in list order that covers s wins. On a closed track a feature may run over the
// start line: with length 400, one at 390 that is 20 long covers s = 5, since 5 - 390 + 400 = 15.
// With no match the colour is still set, to near white.
bool FeatureColourAt(const LevelLayout& L, float s, Color* colour) {
  for (const TrackFeature& f : L.data.track.features) {
    float u = s - f.at;
    if (L.track->closed() && u < 0.0f) u += L.track->length();
    if (u < 0.0f || u > f.length) continue;
    switch (f.kind) {
      case FeatureKind::Tabletop:
        *colour = {1.0f, 0.85f, 0.1f, 1.0f};
        break;
      case FeatureKind::Double:
        *colour = {1.0f, 0.45f, 0.05f, 1.0f};
        break;
      case FeatureKind::Triple:
        *colour = {0.95f, 0.1f, 0.1f, 1.0f};
        break;
      case FeatureKind::StepUp:
      case FeatureKind::StepDown:
        *colour = {0.85f, 0.2f, 0.9f, 1.0f};
        break;
      case FeatureKind::Whoops:
        *colour = {0.2f, 0.85f, 0.95f, 1.0f};
        break;
      case FeatureKind::Roller:
        *colour = {0.2f, 0.5f, 1.0f, 1.0f};
        break;
      case FeatureKind::Berm:
        *colour = {0.3f, 0.95f, 0.3f, 1.0f};
        break;
      case FeatureKind::OffCamber:
        *colour = {0.7f, 1.0f, 0.6f, 1.0f};
        break;
    }
    return true;
  }
  *colour = {0.95f, 0.95f, 0.95f, 1.0f};
  return false;
}

Image DrawTrackMap(const LevelLayout& L, int pixels) {
  const int side = std::max(8, pixels);
  Canvas c(side);
  const HeightGrid& g = L.terrain;
  // k is pixels per metre: 512 pixels over 256 m give 2.
  const float size = g.size(), k = float(side) / size;
  float lo = 1e9f, hi = -1e9f;
  for (float h : g.heights) lo = std::min(lo, h), hi = std::max(hi, h);
  const bool sea = L.data.terrain.shape == TerrainShape::Dunes;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float wx = float(x) / k, wz = size - float(y) / k;  // north (+z) up
      // t runs from lowest to highest in eighths; the 1e-3 floor avoids dividing by zero on flat
      // terrain.
      const float h = g.Sample(wx, wz), t = std::round(8.0f * (h - lo) / std::max(1e-3f, hi - lo)) / 8.0f;
      const Vec3 n = g.Normal(wx, wz);
      // In steps of 1/10, and the height in bands: flat colours keep the
      // file small.
      const float shade =
          std::round(10.0f * (0.45f + 0.55f * std::max(0.0f, -0.5f * n.x + 0.7f * n.y + 0.5f * n.z))) / 10.0f;
      const int i = std::clamp(int(wx / g.spacing), 0, g.samplesPerSide - 1);
      const int j = std::clamp(int(wz / g.spacing), 0, g.samplesPerSide - 1);
      // The mask fades over the shoulder; cutting it at half gives the track a hard edge.
      const float m = g.trackMask[static_cast<std::size_t>(j * g.samplesPerSide + i)] > 127 ? 1.0f : 0.0f;
      Rgb ground{0.25f + 0.45f * t, 0.42f + 0.35f * t, 0.22f + 0.25f * t};
      if (sea && h < L.data.terrain.seaLevel) ground = {0.1f, 0.3f, 0.55f};
      const Rgb dirt{0.62f, 0.45f, 0.28f};
      c.Set(x, y,
            {shade * (ground.r + (dirt.r - ground.r) * m), shade * (ground.g + (dirt.g - ground.g) * m),
             shade * (ground.b + (dirt.b - ground.b) * m)});
    }
  auto px = [&](const Vec3& p) { return Vec2(p.x * k, (size - p.z) * k); };
  // A small map (a menu card's) keeps its dots small and draws the whole
  // track as a line, or the trees beside it would hide it.
  const bool small = side < 300;
  for (const PropPlacement& p : L.props) {
    const Vec2 at = px(p.pose.position);
    c.Disc(at.x, at.y, (p.kind == PropKind::Trees ? 1.6f : 1.2f) * (small ? 0.5f : 1.0f), PropColour(p.kind));
  }
  // Respawn zones inside the map (not the catch-alls below and beyond it).
  for (const Box& z : L.respawnZones) {
    if (z.size.x > size || z.center.x < 0 || z.center.x > size || z.center.z < 0 || z.center.z > size)
      continue;
    // The z flip swaps the corners' vertical order, hence the min and max below. Alpha 0.3 lets
    // the ground and props show through.
    const Vec2 a = px(z.center - z.size * 0.5f), b = px(z.center + z.size * 0.5f);
    for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x); x += 1.0f)
      for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 1.0f)
        c.Set(int(x), int(y), {1, 0.1f, 0.1f}, 0.3f);
  }
  const auto& samples = L.track->samples();
  for (std::size_t i = 1; small && i < samples.size(); ++i) {
    // The y of xz is the world's z, so it gets the same flip as in px.
    const Vec2 a(samples[i - 1].xz.x * k, (size - samples[i - 1].xz.y) * k);
    const Vec2 b(samples[i].xz.x * k, (size - samples[i].xz.y) * k);
    c.Line(a.x, a.y, b.x, b.y, 1.0f, {0.62f, 0.45f, 0.28f});
  }
  // Drawn wider than the brown line and after it, so features stay visible. Each segment takes the
  // colour at its later sample.
  for (std::size_t i = 1; i < samples.size(); ++i) {
    Color col;
    if (!FeatureColourAt(L, samples[i].s, &col)) continue;
    const Vec2 a(samples[i - 1].xz.x * k, (size - samples[i - 1].xz.y) * k);
    const Vec2 b(samples[i].xz.x * k, (size - samples[i].xz.y) * k);
    c.Line(a.x, a.y, b.x, b.y, 2.2f, {col.r, col.g, col.b});
  }
  // Start: a green bar across the grid; finish: a white one; the first
  // path nodes show the way round.
  auto bar = [&](const Vec3& centre, const Quat& rotation, float half, Rgb col) {
    // The bar reaches half to each side along the pose's right: for a 10 m track half is 8 m, so
    // it is 16 m long.
    const Vec3 right = rotation * kRight;
    const Vec2 a = px(centre - right * half), b = px(centre + right * half);
    c.Line(a.x, a.y, b.x, b.y, 2.5f, col);
  };
  bar(L.startGrid[0].position, L.startGrid[0].rotation, L.track->width() * 0.8f, {0.1f, 1.0f, 0.2f});
  bar(L.finish.center, L.finish.rotation, L.track->width() * 0.8f, {1, 1, 1});
  // Draws nodes 0, 3, 6 and 9, or fewer on a short path.
  for (std::size_t i = 0; i < L.pathNodes.size() && i < 12; i += 3) {
    const Vec2 at = px(L.pathNodes[i].position);
    c.Disc(at.x, at.y, 2.5f, {0.1f, 1.0f, 0.2f});
  }
  return c.ToImage();
}

// One hash is chained through every part, so reordering a list changes the key too. The level's
// kind and number are left out: a career level and a quick race with the same data share a key.
std::uint64_t TrackMapKey(const LevelData& level) {
  // Every field hashed is a run of 4-byte numbers (no padding bytes).
  std::uint64_t h = HashOf(level.terrain, 14695981039346656037ull);
  const TrackSettings& t = level.track;
  // The closed flag becomes a float so that the array holds 4-byte numbers alone.
  const float track[] = {t.width,       t.shoulder,    t.smoothing,
                         t.maxGrade,    t.sink,        t.closed ? 1.0f : 0.0f,
                         level.startAt, level.finishAt};
  h = HashOf(track, h);
  for (const Vec2& p : t.points) h = HashOf(p, h);
  for (const TrackFeature& f : t.features) h = HashOf(f, h);
  for (const PropGroup& p : level.props) h = HashOf(p, h);
  for (const RespawnZone& z : level.respawnZones) h = HashOf(z, h);
  return h;
}

}  // namespace moto
