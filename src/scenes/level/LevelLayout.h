// A level laid out from its file: the carved terrain heights, the track, the
// path nodes, the start grid, the finish line, the respawn zones and where
// every prop stands. Pure data; the scene builder turns it into objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/MathTypes.h"
#include "scenes/level/LevelData.h"
#include "scenes/level/TrackShape.h"

namespace moto {

// Heights on a square grid: sample (i, j) stands at x = i * spacing,
// z = j * spacing.
struct HeightGrid {
  int samplesPerSide = 0;
  float spacing = 1.0f;
  std::vector<float> heights;           // index j * samplesPerSide + i
  std::vector<std::uint8_t> trackMask;  // 255 on the ridden surface, fading to 0 over the shoulder
  std::vector<std::uint8_t> surface;    // index into LevelLayout::ground: 0 track, 1 off it, 2 steep

  float At(int i, int j) const;
  // Bilinear height at a point (clamped to the grid).
  float Sample(float x, float z) const;
  Vec3 Normal(float x, float z) const;
  float size() const { return float(samplesPerSide - 1) * spacing; }
};

struct PathNode {
  Vec3 position;   // on the ridden surface, raised a little
  float s = 0.0f;  // distance along the track
};

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Box {
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PropPlacement {
  PropKind kind = PropKind::Fence;
  Pose pose;
  float scale = 1.0f;
};

// A straight piece of a soft edge of the course on the ground: a fence,
// tape or row of bales beside the track, or the world's boundary.
struct FenceLine {
  Vec3 centre{0.0f};
  Vec3 along{0.0f, 0.0f, 1.0f};   // unit, horizontal
  Vec3 inward{1.0f, 0.0f, 0.0f};  // unit, horizontal, towards the track (or the world's middle)
  float halfLength = 0.0f;        // m
  float height = 4.0f;            // m above or below the centre it reaches
  bool firm = true;               // false: a lone stack's piece, spanning the gap to the next
};

struct LevelLayout {
  LevelData data;
  std::shared_ptr<const TrackShape> track;
  HeightGrid terrain;
  std::vector<PathNode> pathNodes;  // from the start line, in riding order
  std::array<Pose, 4> startGrid;    // slot 0 is the player's
  Box finish;                       // the trigger across the track
  std::vector<Box> respawnZones;
  std::vector<PropPlacement> props;
  // The fences', tapes' and bales' lines beside the track, then the four
  // sides of the world's boundary 4 m inside the terrain's edges.
  std::vector<FenceLine> fences;
  std::vector<GroundMaterial> ground;  // the terrain's materials, by HeightGrid::surface
};

// The terrain as nature made it, before the track is carved in.
float NaturalHeight(const TerrainSettings& t, float x, float z);

LevelLayout LayOutLevel(const LevelData& level);

// The level as built, as one number: its terrain, track mask, path, start
// grid, finish, respawn zones and props. Two builds that ride alike give the
// same number; a replay recorded on another level (or another version of it)
// does not match.
std::uint64_t LayoutFingerprint(const LevelLayout& layout);

}  // namespace moto
