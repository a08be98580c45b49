// The ground of a track: a height grid drawn in square chunks (each culled
// on its own), textured grass, dirt and rock blended by slope and by the
// track mask, with grass tufts as detail objects near the camera. The
// terrain's corner sits at its transform's position; it spans +x and +z.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace moto {

struct TerrainData {
  int resolution = 129;              // height samples per side (cells = resolution - 1)
  Vec3 size{256.0f, 40.0f, 256.0f};  // metres: width (x), full height (y), length (z)
  std::vector<float> heights;        // resolution^2, 0..1 of size.y, row z by column x
  std::vector<float> trackMask;      // resolution^2, 0 grass .. 1 dirt track

  TerrainData() { Resize(resolution); }
  void Resize(int samplesPerSide);
  float GetHeight(int x, int z) const;  // metres, clamped to the grid
  void SetHeight(int x, int z, float metres);
  float GetMask(int x, int z) const;
  void SetMask(int x, int z, float value);
  float cellSizeX() const { return size.x / float(resolution - 1); }
  float cellSizeZ() const { return size.z / float(resolution - 1); }
  // Bilinear height (metres) at terrain-local x, z in metres.
  float GetInterpolatedHeight(float x, float z) const;
  Vec3 GetNormal(float x, float z) const;
};

// A quarter of a chunk, drawn instead of the whole chunk while the chunk is
// near enough for full detail: the part behind the camera is left out and
// the part beyond LodFrom(1) is drawn at half detail, so the ground under
// the rider costs a few thousand triangles instead of a chunk's nine.
struct TerrainQuarter {
  static constexpr int kLods = 2;
  std::array<std::shared_ptr<Mesh>, kLods> lods;  // every grid point, then every second
  Bounds bounds;                                  // world space
  const Mesh& ground(float distance) const;
};

struct TerrainChunk {
  static constexpr int kLods = 5;
  // Every grid point, then every second, fourth, eighth and sixteenth; each
  // with a skirt hanging below its edges so neighbours of different detail
  // show no cracks between them. The full-detail level is kept only as the
  // chunk's quarters (lods[0] stays empty): within LodFrom(1) they are drawn.
  std::array<std::shared_ptr<Mesh>, kLods> lods;
  std::array<TerrainQuarter, 4> quarters;  // row-major: -x -z, +x -z, -x +z, +x +z
  // Beyond this share of the tufts' reach the chunk draws `detailFar`: the
  // tufts that have not sunk yet (each sinks at its own share, uv.x).
  static constexpr float kDetailFarFrom = 0.5f;
  std::shared_ptr<Mesh> detail;     // grass tufts; may be empty
  std::shared_ptr<Mesh> detailFar;  // the tufts standing beyond kDetailFarFrom of the reach
  Bounds bounds;                    // world space
  // Whether a viewer this many metres away sees the quarters (at full
  // detail where near) rather than one coarser mesh, ground(distance).
  static bool DrawnInQuarters(float distance) { return distance <= LodFrom(1); }
  // The coarser level of detail for a viewer this many metres away (level
  // 1 at least: nearer than that the quarters are drawn).
  const Mesh& ground(float distance) const;
  // Metres from which level `lod` (1..kLods-1) is drawn: 25 m, doubling.
  static float LodFrom(int lod) { return 25.0f * float(1 << (lod - 1)); }
};

// The far ground in fewer draws: a block of 2 x 2 chunks (level 1), of
// 2 x 2 level-1 blocks (level 2), and so on, is one mesh of kCells x kCells
// cells: the coarse level of detail its chunks would all have at its
// distance, drawn whole from there on (TerrainChunk::LodFrom(lod)). Each
// draw costs a software rasteriser's main thread as much as hundreds of
// triangles, and the far chunks have only tens each.
struct TerrainBlock {
  static constexpr int kCells = 16;
  int level = 1;
  int lod = 1;  // the chunks' level of detail it stands for: a grid step of 2^lod cells
  std::shared_ptr<Mesh> mesh;
  Bounds bounds;              // world space, its children's included
  std::vector<int> children;  // level 1: indices of chunks; above: of the level below's blocks
  float drawnWholeFrom() const { return TerrainChunk::LodFrom(lod); }
};

class Terrain final : public Behaviour {
 public:
  std::shared_ptr<TerrainData> terrainData;
  std::shared_ptr<Material> material;  // Shading::Terrain; made from noise when empty
  float detailObjectDensity = 1.0f;    // 0..1 of the full tuft density
  float detailObjectDistance = 80.0f;  // metres from the camera where tufts end
  Color detailTint{1, 1, 1, 1};        // times the tufts' green: dry grass, beach grass
  bool castShadows = false;            // hills rarely shade a track; costs a depth pass of every chunk
  // Grid cells per chunk side: each chunk is a draw, so fewer and larger
  // ones cost less than the few extra triangles of the nearest (32-cell
  // chunks cut the ground's triangles by a third and cost more main-thread
  // time in the draws they add); beyond 100 m the blocks above them keep
  // the draws fewer still.
  int chunkCells = 64;

  // World height of the ground below a world point (the point's y ignored).
  float SampleHeight(const Vec3& worldPosition) const;
  // After changing the heights or the mask.
  void MarkDirty() { dirty_ = true; }
  // Builds the chunks when dirty or when `detailScale` (quality) or the
  // density changed; the renderer calls it before drawing.
  const std::vector<TerrainChunk>& Chunks(float detailScale);
  std::shared_ptr<Material> detailMaterial() const { return detailMaterial_; }
  // The blocks over the chunks (made with them): every level 1 block, then
  // every level 2, and so on; `rootBlocks` lists the top level's, which
  // cover every chunk (none when the chunks are too coarse to group).
  const std::vector<TerrainBlock>& blocks() const { return blocks_; }
  const std::vector<int>& rootBlocks() const { return rootBlocks_; }

 private:
  void BuildChunks();
  std::shared_ptr<Mesh> BuildGround(int x0, int z0, int nx, int nz, int step) const;
  float GrassFar(float worldX, float worldZ) const;
  void BuildQuarters(TerrainChunk& chunk, int x0, int z0, int nx, int nz) const;
  void BuildDetail(TerrainChunk& chunk, int x0, int z0, int cells) const;
  void BuildBlocks(int chunksPerSide, int chunkStep);
  std::vector<TerrainChunk> chunks_;
  std::vector<TerrainBlock> blocks_;
  std::vector<int> rootBlocks_;
  std::shared_ptr<Material> detailMaterial_;
  bool dirty_ = true;
  float builtDensity_ = -1.0f;
};

// The three grounds a terrain blends: off the track (by the mask), the
// track, and steep slopes.
struct TerrainLook {
  NoiseTextureSettings ground{256, 16, 5, 1.4f, {0.20f, 0.36f, 0.11f, 1}, {0.42f, 0.58f, 0.22f, 1}, 0};
  NoiseTextureSettings track{256, 24, 5, 1.6f, {0.36f, 0.25f, 0.15f, 1}, {0.62f, 0.47f, 0.31f, 1}, 1};
  NoiseTextureSettings rock{256, 6, 6, 2.0f, {0.33f, 0.32f, 0.31f, 1}, {0.64f, 0.62f, 0.58f, 1}, 2};
};

// The default ground material: procedural grass, dirt and rock.
std::shared_ptr<Material> MakeTerrainMaterial(std::uint32_t seed = 7);
// The same made from other colours and grains; the look's seeds are offsets
// added to `seed`.
std::shared_ptr<Material> MakeTerrainMaterial(const TerrainLook& look, std::uint32_t seed);

}  // namespace moto
