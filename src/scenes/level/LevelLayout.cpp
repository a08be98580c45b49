#include "scenes/level/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/Rotation.h"
#include "platform/core/Random.h"
#include "replay/ReplayFile.h"
#include "scenes/level/GroundTable.h"
#include "scenes/level/Noise.h"

namespace moto {

namespace {

float SmoothStep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// Finds the track sample nearest to a point, within a reach, through a grid
// of buckets (the track's samples by the square they fall in, each square's
// in sample order). The answer is the least (distance, index) within the
// reach, so neither the order squares are visited in nor the squares passed
// over because they lie farther than the best so far can change it.
class SampleIndex {
 public:
  SampleIndex(const TrackShape& track, float cell) : track_(track), cell_(cell) {
    // A sample that is not a number is never the nearest: it is left out.
    const auto& samples = track.samples();
    float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
    bool any = false;
    for (const TrackSample& t : samples) {
      if (!Finite(t.xz)) continue;
      x0 = any ? std::min(x0, t.xz.x) : t.xz.x, x1 = any ? std::max(x1, t.xz.x) : t.xz.x;
      z0 = any ? std::min(z0, t.xz.y) : t.xz.y, z1 = any ? std::max(z1, t.xz.y) : t.xz.y;
      any = true;
    }
    if (!any) return;
    // Squares large enough that a track spread wide still makes a small
    // grid; the answer does not depend on their size.
    while ((double(x1) - double(x0)) * (double(z1) - double(z0)) / (double(cell_) * double(cell_)) > 4.0e6)
      cell_ *= 2.0f;
    minX_ = CellOf(x0), maxX_ = CellOf(x1), minZ_ = CellOf(z0), maxZ_ = CellOf(z1);
    nx_ = maxX_ - minX_ + 1;
    start_.assign(static_cast<std::size_t>(nx_ * (maxZ_ - minZ_ + 1)) + 1, 0);
    for (const TrackSample& t : samples)
      if (Finite(t.xz)) ++start_[Slot(CellOf(t.xz.x), CellOf(t.xz.y)) + 1];
    for (std::size_t c = 0; c + 1 < start_.size(); ++c) start_[c + 1] += start_[c];
    items_.resize(start_.back());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < samples.size(); ++i)
      if (Finite(samples[i].xz))
        items_[fill[Slot(CellOf(samples[i].xz.x), CellOf(samples[i].xz.y))]++] =
            static_cast<std::uint32_t>(i);
  }
  // Index of the nearest sample within `reach`, or -1.
  long Nearest(const Vec2& p, float reach, float* distance) const {
    long best = -1;
    float bestD2 = reach * reach;
    if (!Finite(p) || items_.empty()) {
      if (distance) *distance = std::sqrt(bestD2);
      return -1;
    }
    const auto cx = CellOf(p.x), cz = CellOf(p.y);
    // Rings of squares outwards from the point's own, so the best is near
    // early and the far squares are passed over on their distance; no ring
    // past the grid's last square.
    const std::int64_t last = std::max({cx - minX_, maxX_ - cx, cz - minZ_, maxZ_ - cz, std::int64_t{0}});
    const double reachRings = std::ceil(double(reach) / double(cell_));
    const auto r = !(reachRings >= 0.0) ? -1 : static_cast<std::int64_t>(std::min(reachRings, double(last)));
    for (std::int64_t ring = 0; ring <= r; ++ring)
      for (std::int64_t dz = -ring; dz <= ring; ++dz) {
        // The ring's top and bottom rows whole; between them its two ends.
        const std::int64_t step = (dz == -ring || dz == ring) ? 1 : std::max<std::int64_t>(2 * ring, 1);
        for (std::int64_t dx = -ring; dx <= ring; dx += step) Visit(p, cx + dx, cz + dz, best, bestD2);
      }
    if (distance) *distance = std::sqrt(bestD2);
    return best;
  }

 private:
  void Visit(const Vec2& p, std::int64_t x, std::int64_t z, long& best, float& bestD2) const {
    if (x < minX_ || x > maxX_ || z < minZ_ || z > maxZ_ || FartherThan(p, x, z, bestD2)) return;
    const std::size_t c = Slot(x, z);
    for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
      const std::size_t i = items_[k];
      const Vec2 d = track_.samples()[i].xz - p;
      const float d2 = glm::dot(d, d);
      if (d2 < bestD2 || (d2 == bestD2 && best >= 0 && long(i) < best)) {
        bestD2 = d2;
        best = static_cast<long>(i);
      }
    }
  }
  static bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
  std::int64_t CellOf(float v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }
  std::size_t Slot(std::int64_t x, std::int64_t z) const {
    return static_cast<std::size_t>((z - minZ_) * nx_ + (x - minX_));
  }
  // True when every point of square (x, z) is clearly farther from p than
  // sqrt(d2): the margin covers the rounding of both distances.
  bool FartherThan(const Vec2& p, std::int64_t x, std::int64_t z, float d2) const {
    const float x0 = static_cast<float>(x) * cell_, z0 = static_cast<float>(z) * cell_;
    const float gx = std::max({x0 - p.x, p.x - (x0 + cell_), 0.0f});
    const float gz = std::max({z0 - p.y, p.y - (z0 + cell_), 0.0f});
    const float gap = std::max(std::sqrt(gx * gx + gz * gz) - 0.01f * cell_, 0.0f);
    return gap * gap > d2 * 1.001f;
  }

  const TrackShape& track_;
  float cell_;
  std::int64_t minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1, nx_ = 0;
  std::vector<std::uint32_t> start_;  // per square, offsets into items_
  std::vector<std::uint32_t> items_;  // sample indices, square by square
};

// Signed distance to the right of the sample's tangent.
float Lateral(const TrackSample& t, const Vec2& p) {
  const Vec2 right(t.tangent.y, -t.tangent.x);
  return glm::dot(p - t.xz, right);
}

HeightGrid CarveTerrain(const LevelData& level, const TrackShape& track, const SampleIndex& index) {
  const TerrainSettings& ts = level.terrain;
  HeightGrid g;
  g.spacing = ts.spacing;
  g.samplesPerSide = static_cast<int>(std::round(ts.size / ts.spacing)) + 1;
  const std::size_t n =
      static_cast<std::size_t>(g.samplesPerSide) * static_cast<std::size_t>(g.samplesPerSide);
  g.heights.resize(n);
  g.trackMask.assign(n, 0);
  const float halfWidth = track.width() * 0.5f;
  const float reach = halfWidth + level.track.shoulder;
  // Most of the terrain lies far from the track: squares of 4 m that no
  // sample reaches skip the search.
  const float square = 4.0f;
  const int squares = static_cast<int>(std::ceil(ts.size / square)) + 1;
  std::vector<std::uint8_t> near(static_cast<std::size_t>(squares) * static_cast<std::size_t>(squares), 0);
  const int span = static_cast<int>(std::ceil(reach / square)) + 1;
  for (const TrackSample& t : track.samples()) {
    const int ci = static_cast<int>(t.xz.x / square), cj = static_cast<int>(t.xz.y / square);
    for (int b = std::max(0, cj - span); b <= std::min(squares - 1, cj + span); ++b)
      for (int a = std::max(0, ci - span); a <= std::min(squares - 1, ci + span); ++a)
        near[static_cast<std::size_t>(b) * static_cast<std::size_t>(squares) + static_cast<std::size_t>(a)] =
            1;
  }
  for (int j = 0; j < g.samplesPerSide; ++j)
    for (int i = 0; i < g.samplesPerSide; ++i) {
      const Vec2 p(float(i) * ts.spacing, float(j) * ts.spacing);
      const float natural = NaturalHeight(ts, p.x, p.y);
      float d = 0.0f;
      const auto a = static_cast<std::size_t>(std::min(squares - 1, static_cast<int>(p.x / square)));
      const auto b = static_cast<std::size_t>(std::min(squares - 1, static_cast<int>(p.y / square)));
      const long k = near[b * static_cast<std::size_t>(squares) + a] ? index.Nearest(p, reach, &d) : -1;
      const std::size_t at = static_cast<std::size_t>(j) * static_cast<std::size_t>(g.samplesPerSide) +
                             static_cast<std::size_t>(i);
      if (k < 0) {
        g.heights[at] = natural;
        continue;
      }
      const TrackSample& t = track.samples()[static_cast<std::size_t>(k)];
      const float lateral = std::clamp(Lateral(t, p), -halfWidth, halfWidth);
      const float surface = t.height + t.bank * lateral;
      const float blend = SmoothStep((d - halfWidth) / level.track.shoulder);
      g.heights[at] = surface + (natural - surface) * blend;
      g.trackMask[at] =
          static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - SmoothStep((d - halfWidth + 1.0f) / 3.0f))));
    }
  return g;
}

// The ground under each sample: the track's material where the track mask
// is more than half on, the steep material on slopes past the level's limit,
// the ground off the track everywhere else.
void PaintSurface(HeightGrid& g, float steepSlope) {
  const int n = g.samplesPerSide;
  g.surface.assign(g.heights.size(), 1);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::size_t k =
          static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i);
      const float dx = (g.At(i + 1, j) - g.At(i - 1, j)) / (2.0f * g.spacing);
      const float dz = (g.At(i, j + 1) - g.At(i, j - 1)) / (2.0f * g.spacing);
      if (g.trackMask[k] >= 128)
        g.surface[k] = 0;
      else if (dx * dx + dz * dz > steepSlope * steepSlope)
        g.surface[k] = 2;
    }
}

std::vector<PathNode> PlacePathNodes(const LevelData& level, const TrackShape& track) {
  std::vector<PathNode> nodes;
  const float spacing = level.pathNodeSpacing;
  const float span = track.closed() ? track.length() : track.length() - level.startAt;
  const int count = std::max(2, static_cast<int>(span / spacing));
  for (int i = 0; i < count; ++i) {
    const float s = track.Wrap(level.startAt + float(i) * spacing);
    nodes.push_back({track.SurfacePoint(s, 0.0f) + Vec3(0.0f, 0.5f, 0.0f), s});
  }
  return nodes;
}

std::array<Pose, 4> PlaceStartGrid(const LevelData& level, const TrackShape& track) {
  // Two rows 3.3 m apart, a bike's length and more between them, behind the
  // line: the front row wide (30% of the width out), the second between its
  // wheels' lines (12% out), so a rider behind can go straight on past a
  // bike that has not moved.
  std::array<Pose, 4> grid;
  const float w = track.width();
  const float lateral[4] = {-0.3f * w, 0.3f * w, -0.12f * w, 0.12f * w};
  const float back[4] = {2.0f, 2.0f, 5.3f, 5.3f};
  // Every bike faces along the track at the line, so the rows stay parallel
  // where the grid stands on a bend.
  const Vec3 f = track.Forward(track.Wrap(level.startAt));
  const Quat facing = LookRotation(Vec3(f.x, 0.0f, f.z));
  for (int i = 0; i < 4; ++i) {
    const float s = track.Wrap(level.startAt - back[i]);
    grid[static_cast<std::size_t>(i)] = {track.SurfacePoint(s, lateral[i]), facing};
  }
  return grid;
}

float FinishDistance(const LevelData& level, const TrackShape& track) {
  if (level.finishAt > 0.0f) return track.Wrap(level.finishAt);
  return track.closed() ? track.Wrap(level.startAt - 6.0f) : track.length() - 10.0f;
}

Box PlaceFinish(const LevelData& level, const TrackShape& track) {
  const float s = FinishDistance(level, track);
  const Vec3 f = track.Forward(s);
  Box b;
  b.rotation = LookRotation(Vec3(f.x, 0.0f, f.z));
  // Across the ridden surface, both shoulders and well past the arch's posts
  // (5.5 m out), and high enough for a bike jumping through: a rider who
  // goes round the arch still finishes. One metre deep: the grid's back row
  // stands clear of it.
  b.size = Vec3(track.width() + 2.0f * level.track.shoulder + 10.0f, 12.0f, 1.0f);
  b.center = track.SurfacePoint(s, 0.0f) + Vec3(0.0f, 5.0f, 0.0f);
  return b;
}

// The world's boundary: a rider reaching it is turned back before the
// terrain's edge (the respawn zones beyond the edge stay as the last catch).
void PlaceBoundary(const HeightGrid& terrain, std::vector<FenceLine>& fences) {
  const float size = terrain.size(), m = 4.0f, half = 0.5f * size, any = 1e6f;
  fences.push_back({Vec3(half, 0.0f, m), kRight, kForward, half, any});
  fences.push_back({Vec3(half, 0.0f, size - m), kRight, -kForward, half, any});
  fences.push_back({Vec3(m, 0.0f, half), kForward, kRight, half, any});
  fences.push_back({Vec3(size - m, 0.0f, half), kForward, -kRight, half, any});
}

std::vector<Box> PlaceRespawnZones(const LevelData& level, const HeightGrid& terrain) {
  std::vector<Box> zones;
  const float lowest = *std::min_element(terrain.heights.begin(), terrain.heights.end());
  const float size = terrain.size();
  for (const RespawnZone& z : level.respawnZones) {
    if (z.shape == RespawnShape::Box) {
      zones.push_back({z.center, z.size, IdentityQuat()});
    } else {
      zones.push_back({Vec3(size * 0.5f, lowest - z.depth - 5.0f, size * 0.5f),
                       Vec3(size + 400.0f, 10.0f, size + 400.0f), IdentityQuat()});
    }
  }
  // Beyond the terrain's edges every level catches a runaway bike.
  const float wall = 200.0f, h = 2000.0f;
  zones.push_back(
      {Vec3(-wall * 0.5f - 5.0f, 0.0f, size * 0.5f), Vec3(wall, h, size + 2 * wall), IdentityQuat()});
  zones.push_back(
      {Vec3(size + wall * 0.5f + 5.0f, 0.0f, size * 0.5f), Vec3(wall, h, size + 2 * wall), IdentityQuat()});
  zones.push_back({Vec3(size * 0.5f, 0.0f, -wall * 0.5f - 5.0f), Vec3(size, h, wall), IdentityQuat()});
  zones.push_back({Vec3(size * 0.5f, 0.0f, size + wall * 0.5f + 5.0f), Vec3(size, h, wall), IdentityQuat()});
  return zones;
}

constexpr float kLineSpacing = 10.0f;  // m: props closer than this along the track form a line
constexpr float kStackMargin = 0.5f;   // m past each end of a lone stack that still holds a bike

// m along the track that one prop of a stack covers (the props' meshes):
// a bale lies 1.2 m long, a tyre lies flat 0.9 m across.
float StackLength(PropKind kind) {
  switch (kind) {
    case PropKind::HayBales:
      return 1.2f;
    case PropKind::Tyres:
      return 0.9f;
    default:
      return kLineSpacing;
  }
}

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

void PlaceAlongTrack(const PropGroup& g, const TrackShape& track, const SampleIndex& index,
                     const HeightGrid& terrain, std::vector<PropPlacement>& out,
                     std::vector<FenceLine>& fences) {
  const float halfWidth = track.width() * 0.5f;
  const float to = g.to > 0.0f ? std::min(g.to, track.length()) : track.length();
  const bool mast = g.kind == PropKind::Floodlights;
  const float offset = halfWidth + (mast ? 6.0f : g.kind == PropKind::Banners ? 3.0f : 1.2f);
  int item = 0;
  for (float s = g.from; s < to; s += g.spacing, ++item) {
    for (float side : {-1.0f, 1.0f}) {
      // Masts stand on one side at a time, changing sides down the track.
      if (mast && side != (item % 2 ? 1.0f : -1.0f)) continue;
      const Vec3 p = track.SurfacePoint(s, side * offset);
      // Another part of the track passes here: keep its line clear.
      float d = 0.0f;
      const long k = index.Nearest(Vec2(p.x, p.z), halfWidth + 1.0f, &d);
      if (k >= 0 && std::fabs(track.samples()[static_cast<std::size_t>(k)].s - s) > 20.0f) continue;
      const Vec3 f = track.Forward(s);
      // Masts face the track; everything else lines up along it.
      const Vec3 facing = mast ? Vec3(-side * f.z, 0.0f, side * f.x) : Vec3(f.x, 0.0f, f.z);
      const Vec3 ground(p.x, terrain.Sample(p.x, p.z), p.z);
      out.push_back({g.kind, {ground, LookRotation(facing)}, 1.0f});
      // Banners hang high above the ground and masts stand well clear: nothing to ride into.
      if (g.kind == PropKind::Banners || mast) continue;
      const Vec3 mid = track.SurfacePoint(s, 0.0f);
      const Vec3 in(mid.x - p.x, 0.0f, mid.z - p.z), flat(f.x, 0.0f, f.z);
      if (glm::dot(in, in) < 1e-6f || glm::dot(flat, flat) < 1e-6f) continue;
      // Each piece reaches a little past its neighbours', so the line has no
      // gaps: on the outside of a tight bend they stand farther apart than
      // the spacing along the centreline (at 13 m radius, 7 m for 5 m).
      const Vec3 next = track.SurfacePoint(s + g.spacing, side * offset);
      const Vec3 last = track.SurfacePoint(s - g.spacing, side * offset);
      // A stack standing alone (bales or tyres every 70 m) is an edge only
      // where it stands: its own length and a margin, and it only gives. One
      // reaching half way to the next stack cut across the next bend and held
      // bikes on a line through it.
      const float apart = std::max({g.spacing, FlatDistance(next, p), FlatDistance(last, p)});
      const bool line = g.spacing <= kLineSpacing;
      const float half = line ? 0.5f * apart + 0.3f : 0.5f * StackLength(g.kind) + kStackMargin;
      fences.push_back({ground, glm::normalize(flat), glm::normalize(in), half, 4.0f, line});
    }
  }
}

void Scatter(const PropGroup& g, const LevelData& level, const TrackShape& track, const SampleIndex& index,
             const HeightGrid& terrain, std::vector<PropPlacement>& out) {
  Random random(level.terrain.seed * 7919u + static_cast<std::uint32_t>(g.kind) +
                (g.within > 0.0f ? 131u : 0u));
  const float size = terrain.size();
  const float keepOut = level.track.width * 0.5f + level.track.shoulder + g.clearance;
  int placed = 0;
  for (int tries = 0; placed < g.count && tries < g.count * 20; ++tries) {
    float x = random.Range(4.0f, size - 4.0f), z = random.Range(4.0f, size - 4.0f);
    if (g.within > 0.0f) {
      // A band beside the track: a point along it, out to one side.
      const float s = random.Range(0.0f, track.length());
      const float lateral =
          (keepOut + 0.1f + random.Range(0.0f, g.within)) * (random.Value() < 0.5f ? -1.0f : 1.0f);
      const Vec3 p = track.SurfacePoint(s, lateral);
      x = std::clamp(p.x, 4.0f, size - 4.0f);
      z = std::clamp(p.z, 4.0f, size - 4.0f);
    }
    if (index.Nearest(Vec2(x, z), keepOut, nullptr) >= 0) continue;
    const float yaw = random.Range(0.0f, 360.0f);
    out.push_back(
        {g.kind, {Vec3(x, terrain.Sample(x, z), z), Euler(0.0f, yaw, 0.0f)}, random.Range(0.7f, 1.4f)});
    ++placed;
  }
}

}  // namespace

float HeightGrid::At(int i, int j) const {
  i = std::clamp(i, 0, samplesPerSide - 1);
  j = std::clamp(j, 0, samplesPerSide - 1);
  return heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(samplesPerSide) +
                 static_cast<std::size_t>(i)];
}

float HeightGrid::Sample(float x, float z) const {
  const float fx = std::clamp(x / spacing, 0.0f, float(samplesPerSide - 1));
  const float fz = std::clamp(z / spacing, 0.0f, float(samplesPerSide - 1));
  const int i = std::min(static_cast<int>(fx), samplesPerSide - 2),
            j = std::min(static_cast<int>(fz), samplesPerSide - 2);
  const float u = fx - float(i), v = fz - float(j);
  const float a = At(i, j) + (At(i + 1, j) - At(i, j)) * u;
  const float b = At(i, j + 1) + (At(i + 1, j + 1) - At(i, j + 1)) * u;
  return a + (b - a) * v;
}

Vec3 HeightGrid::Normal(float x, float z) const {
  const float e = spacing;
  const float dx = Sample(x + e, z) - Sample(x - e, z);
  const float dz = Sample(x, z + e) - Sample(x, z - e);
  return glm::normalize(Vec3(-dx, 2.0f * e, -dz));
}

namespace {

// Heights cut into benches `step` apart: flat for most of each step, then
// a steep face (the last `face` share of it) up to the next.
float Benches(float h, float step, float face) {
  const float q = h / step, floor = std::floor(q);
  return (floor + SmoothStep((q - floor - (1.0f - face)) / face)) * step;
}

float Rim(const TerrainSettings& t, float edge) {
  return t.rimHeight * SmoothStep((t.rimWidth - edge) / t.rimWidth);
}

// Long ridges across the wind (stretched along z), sharp-crested, their
// mean at the plain; the +x side falls into the sea and has no rim.
float Dunes(const TerrainSettings& t, float x, float z) {
  // Three octaves at most: the crests are sharp enough, and the coast's
  // terrain is the widest there is.
  const float n =
      FractalNoise(t.seed, x / (t.hillScale * 0.5f), z / (t.hillScale * 1.6f), std::min(t.octaves, 3));
  const float ridge = 1.0f - std::fabs(n);
  const float swell = 0.35f * t.hillHeight * GradientNoise(t.seed + 11u, x / 300.0f, z / 300.0f);
  const float landEdge = std::min(std::min(x, z), t.size - z);
  const float shore = SmoothStep((x - (t.size - t.rimWidth)) / t.rimWidth);
  const float land = t.baseHeight + t.hillHeight * (ridge * ridge - 0.45f) + swell + Rim(t, landEdge);
  return land + (t.seaLevel - 6.0f - land) * shore;
}

}  // namespace

float NaturalHeight(const TerrainSettings& t, float x, float z) {
  if (t.shape == TerrainShape::Dunes) return Dunes(t, x, z);
  const float hills = t.hillHeight * FractalNoise(t.seed, x / t.hillScale, z / t.hillScale, t.octaves);
  const float edge = std::min(std::min(x, z), std::min(t.size - x, t.size - z));
  switch (t.shape) {
    case TerrainShape::Terraces:
      // The whole pit stepped: benches with faces a seventh of a step wide.
      return t.baseHeight + Benches(hills + Rim(t, edge) + t.hillHeight, t.terraceStep, 0.15f) - t.hillHeight;
    case TerrainShape::Canyon:
      // Rolling floor, and walls that climb in sheer steps.
      return t.baseHeight + hills + Benches(Rim(t, edge), t.terraceStep, 0.3f);
    default:
      return t.baseHeight + hills + Rim(t, edge);
  }
}

LevelLayout LayOutLevel(const LevelData& level) {
  LevelLayout out;
  out.data = level;
  const TerrainSettings terrain = level.terrain;
  auto track = std::make_shared<TrackShape>(level.track,
                                            [&](float x, float z) { return NaturalHeight(terrain, x, z); });
  const SampleIndex index(*track, 8.0f);
  out.terrain = CarveTerrain(level, *track, index);
  float steepSlope = 0.7f;
  out.ground = LevelGroundMaterials(level, GameGroundTable(), &steepSlope);
  PaintSurface(out.terrain, steepSlope);
  out.pathNodes = PlacePathNodes(level, *track);
  out.startGrid = PlaceStartGrid(level, *track);
  out.finish = PlaceFinish(level, *track);
  out.respawnZones = PlaceRespawnZones(level, out.terrain);
  for (const PropGroup& g : level.props) {
    if (g.kind == PropKind::Trees || g.kind == PropKind::Rocks || g.kind == PropKind::Ramps)
      Scatter(g, level, *track, index, out.terrain, out.props);
    else if (g.kind == PropKind::FinishArch)
      out.props.push_back({g.kind, {out.finish.center - Vec3(0, 5.0f, 0), out.finish.rotation}, 1.0f});
    else
      PlaceAlongTrack(g, *track, index, out.terrain, out.props, out.fences);
  }
  out.track = std::move(track);
  PlaceBoundary(out.terrain, out.fences);
  return out;
}

}  // namespace moto

namespace moto {

namespace {

// The replay's fingerprint (FNV-1a) over the raw bytes of plain values, in order.
class Fingerprint {
 public:
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(&value, sizeof value);
  }
  template <class T>
  void AddAll(const std::vector<T>& values) {
    Add(values.size());
    if (!values.empty()) AddBytes(values.data(), values.size() * sizeof(T));
  }
  void AddBytes(const void* data, std::size_t n) {
    h_ = replay::HashBytes(std::string_view(static_cast<const char*>(data), n), h_);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = replay::HashBytes({});
};

void AddPose(Fingerprint& f, const Pose& p) {
  f.Add(p.position);
  f.Add(p.rotation);
}

void AddBox(Fingerprint& f, const Box& b) {
  f.Add(b.center);
  f.Add(b.size);
  f.Add(b.rotation);
}

}  // namespace

std::uint64_t LayoutFingerprint(const LevelLayout& layout) {
  Fingerprint f;
  f.Add(layout.terrain.samplesPerSide);
  f.Add(layout.terrain.spacing);
  f.AddAll(layout.terrain.heights);
  f.AddAll(layout.terrain.trackMask);
  f.Add(layout.pathNodes.size());
  for (const PathNode& n : layout.pathNodes) {
    f.Add(n.position);
    f.Add(n.s);
  }
  for (const Pose& p : layout.startGrid) AddPose(f, p);
  AddBox(f, layout.finish);
  f.Add(layout.respawnZones.size());
  for (const Box& b : layout.respawnZones) AddBox(f, b);
  f.Add(layout.props.size());
  for (const PropPlacement& p : layout.props) {
    f.Add(p.kind);
    AddPose(f, p.pose);
    f.Add(p.scale);
  }
  return f.value();
}

}  // namespace moto
