#include "platform/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace moto {

namespace {

// Tufts per square metre at density 1 on flat grass: half as many as the
// first tufts, each 1.4 times their size, cover the ground as well with
// half the tiny triangles a software rasteriser pays for one by one.
constexpr float kTuftsPerSquareMetre = 0.25f;
constexpr float kTuftSize = 1.4f;
// Each tuft sinks into the ground at its own share of the tufts' reach,
// spread evenly from this share to the whole reach: the grass thins out
// tuft by tuft with distance instead of a ring popping out at once.
constexpr float kTuftFadeFrom = 0.25f;

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float Unit(std::uint32_t& state) {
  state = Hash(state + 0x9e3779b9u);
  return float(state & 0xFFFFFF) / float(0x1000000);
}

// Three leaning blades around (0, 0, 0), vertex-coloured darker at the root.
// Their uv carries what the tufts' shader sinks them by: u, the tuft's own
// share of the tufts' reach (where it has gone), v, the vertex's height
// above the ground (0 at the root, so only the tip moves).
void AddTuft(Mesh& m, const Vec3& at, float height, float fadeShare, std::uint32_t& rng) {
  const Color root{0.26f, 0.42f, 0.13f, 1.0f};
  const float tint = Unit(rng);
  const Color tip{0.50f + 0.15f * tint, 0.66f + 0.1f * tint, 0.24f, 1.0f};
  for (int b = 0; b < 3; ++b) {
    const float a = 2.0f * kPi * (b / 3.0f + Unit(rng) * 0.2f);
    const Vec3 side(std::cos(a) * 0.05f * kTuftSize, 0.0f, std::sin(a) * 0.05f * kTuftSize);
    const Vec3 lean(std::sin(a) * 0.1f * kTuftSize, height * kTuftSize * (0.8f + 0.4f * Unit(rng)),
                    -std::cos(a) * 0.1f * kTuftSize);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {at - side, at + side, at + lean});
    m.colors.insert(m.colors.end(), {root, root, tip});
    m.uv.insert(m.uv.end(), {Vec2(fadeShare, 0), Vec2(fadeShare, 0), Vec2(fadeShare, lean.y)});
    m.normals.insert(m.normals.end(), 3, kUp);  // lit like the ground they grow from
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
}

}  // namespace

void TerrainData::Resize(int samplesPerSide) {
  resolution = std::max(2, samplesPerSide);
  heights.assign(static_cast<std::size_t>(resolution) * resolution, 0.0f);
  trackMask.assign(heights.size(), 0.0f);
}

float TerrainData::GetHeight(int x, int z) const {
  x = std::clamp(x, 0, resolution - 1);
  z = std::clamp(z, 0, resolution - 1);
  return heights[static_cast<std::size_t>(z) * resolution + x] * size.y;
}

void TerrainData::SetHeight(int x, int z, float metres) {
  if (x < 0 || z < 0 || x >= resolution || z >= resolution || size.y <= 0.0f) return;
  heights[static_cast<std::size_t>(z) * resolution + x] = std::clamp(metres / size.y, 0.0f, 1.0f);
}

float TerrainData::GetMask(int x, int z) const {
  x = std::clamp(x, 0, resolution - 1);
  z = std::clamp(z, 0, resolution - 1);
  return trackMask[static_cast<std::size_t>(z) * resolution + x];
}

void TerrainData::SetMask(int x, int z, float value) {
  if (x < 0 || z < 0 || x >= resolution || z >= resolution) return;
  trackMask[static_cast<std::size_t>(z) * resolution + x] = std::clamp(value, 0.0f, 1.0f);
}

float TerrainData::GetInterpolatedHeight(float x, float z) const {
  const float gx = std::clamp(x / cellSizeX(), 0.0f, float(resolution - 1));
  const float gz = std::clamp(z / cellSizeZ(), 0.0f, float(resolution - 1));
  const int x0 = std::min(int(gx), resolution - 2), z0 = std::min(int(gz), resolution - 2);
  const float fx = gx - x0, fz = gz - z0;
  const float a = GetHeight(x0, z0), b = GetHeight(x0 + 1, z0), c = GetHeight(x0, z0 + 1),
              d = GetHeight(x0 + 1, z0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

Vec3 TerrainData::GetNormal(float x, float z) const {
  const float dx = cellSizeX(), dz = cellSizeZ();
  const float hx = GetInterpolatedHeight(x + dx, z) - GetInterpolatedHeight(x - dx, z);
  const float hz = GetInterpolatedHeight(x, z + dz) - GetInterpolatedHeight(x, z - dz);
  return glm::normalize(Vec3(-hx / (2.0f * dx), 1.0f, -hz / (2.0f * dz)));
}

float Terrain::SampleHeight(const Vec3& world) const {
  if (!terrainData) return transform().position().y;
  const Vec3 origin = transform().position();
  return origin.y + terrainData->GetInterpolatedHeight(world.x - origin.x, world.z - origin.z);
}

const std::vector<TerrainChunk>& Terrain::Chunks(float detailScale) {
  const float density = std::clamp(detailObjectDensity, 0.0f, 1.0f) * std::max(0.0f, detailScale);
  if (dirty_ || std::abs(density - builtDensity_) > 1e-4f) {
    builtDensity_ = density;
    BuildChunks();
    dirty_ = false;
  }
  return chunks_;
}

void Terrain::BuildChunks() {
  chunks_.clear();
  blocks_.clear();
  rootBlocks_.clear();
  if (!terrainData) return;
  if (!material) material = MakeTerrainMaterial();
  if (!detailMaterial_) {
    detailMaterial_ = Material::Colored(detailTint);
    detailMaterial_->vertexColor = true;
    detailMaterial_->doubleSided = true;
  }
  const TerrainData& d = *terrainData;
  const int cells = d.resolution - 1, step = std::max(4, chunkCells);
  for (int z0 = 0; z0 < cells; z0 += step)
    for (int x0 = 0; x0 < cells; x0 += step) {
      const int nx = std::min(step, cells - x0), nz = std::min(step, cells - z0);
      TerrainChunk chunk;
      for (int lod = 1; lod < TerrainChunk::kLods; ++lod)
        chunk.lods[lod] = BuildGround(x0, z0, nx, nz, 1 << lod);
      BuildQuarters(chunk, x0, z0, nx, nz);
      BuildDetail(chunk, x0, z0, std::max(nx, nz));
      if (chunk.detail) chunk.bounds.Encapsulate(chunk.detail->bounds.max);
      chunks_.push_back(std::move(chunk));
    }
  BuildBlocks((cells + step - 1) / step, step);
}

// The chunk's four quarters at full and half detail; a chunk too narrow to
// halve (the grid's far edge) has its whole self as its first quarter and
// empty ones after it. The chunk's box holds theirs (all of its grid points).
void Terrain::BuildQuarters(TerrainChunk& chunk, int x0, int z0, int nx, int nz) const {
  const int hx = std::max(1, nx / 2), hz = std::max(1, nz / 2);
  const int xs[2][2] = {{x0, hx}, {x0 + hx, nx - hx}}, zs[2][2] = {{z0, hz}, {z0 + hz, nz - hz}};
  bool first = true;
  for (int q = 0; q < 4; ++q) {
    const int* x = xs[q & 1];
    const int* z = zs[q >> 1];
    if (x[1] <= 0 || z[1] <= 0) continue;
    TerrainQuarter& quarter = chunk.quarters[q];
    for (int lod = 0; lod < TerrainQuarter::kLods; ++lod)
      quarter.lods[lod] = BuildGround(x[0], z[0], x[1], z[1], 1 << lod);
    quarter.bounds = quarter.lods[0]->bounds;
    if (first) chunk.bounds = quarter.bounds;
    chunk.bounds.Encapsulate(quarter.bounds.min);
    chunk.bounds.Encapsulate(quarter.bounds.max);
    first = false;
  }
}

// Level 1 blocks group 2 x 2 chunks of the row-major chunk grid, each level
// above 2 x 2 of the one below, as long as a block's grid step is one of
// the chunks' levels of detail; a block at the grid's far edge may hold
// fewer.
void Terrain::BuildBlocks(int chunksPerSide, int chunkStep) {
  const int cells = terrainData->resolution - 1;
  int childrenPerSide = chunksPerSide, childBase = 0, top = 0;
  for (int level = 1;; ++level) {
    const int span = chunkStep << level, step = span / TerrainBlock::kCells;
    int lod = 0;
    while ((1 << lod) < step) ++lod;
    if (step < 2 || (1 << lod) != step || lod >= TerrainChunk::kLods || childrenPerSide < 2) break;
    const int perSide = (childrenPerSide + 1) / 2, base = int(blocks_.size());
    for (int bz = 0; bz < perSide; ++bz)
      for (int bx = 0; bx < perSide; ++bx) {
        TerrainBlock block;
        block.level = level;
        block.lod = lod;
        for (int dz = 0; dz < 2; ++dz)
          for (int dx = 0; dx < 2; ++dx) {
            const int cx = bx * 2 + dx, cz = bz * 2 + dz;
            if (cx < childrenPerSide && cz < childrenPerSide)
              block.children.push_back(childBase + cz * childrenPerSide + cx);
          }
        const int x0 = bx * span, z0 = bz * span;
        block.mesh = BuildGround(x0, z0, std::min(span, cells - x0), std::min(span, cells - z0), step);
        // Round its children too: a coarser grid may miss a finer peak.
        block.bounds = block.mesh->bounds;
        for (int child : block.children) {
          const Bounds& b = level == 1 ? chunks_[child].bounds : blocks_[child].bounds;
          block.bounds.Encapsulate(b.min);
          block.bounds.Encapsulate(b.max);
        }
        blocks_.push_back(std::move(block));
      }
    childBase = base;
    childrenPerSide = perSide;
    top = level;
  }
  for (int i = 0; i < int(blocks_.size()); ++i)
    if (blocks_[i].level == top) rootBlocks_.push_back(i);
}

// The slow light and dark patches of the grass (its texture read at a
// ninth of its repeat, about 70 m), kept per vertex: they change too
// slowly across a cell to be worth a texture read per pixel.
float Terrain::GrassFar(float worldX, float worldZ) const {
  const Texture* grass = material ? material->mainTexture.get() : nullptr;
  if (!grass || grass->width() <= 0 || grass->height() <= 0) return 0.5f;
  const float u = worldX * material->textureScale.x * 0.11f, v = worldZ * material->textureScale.y * 0.11f;
  const float fx = (u - std::floor(u)) * grass->width() - 0.5f,
              fy = (v - std::floor(v)) * grass->height() - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  auto g = [&](int x, int y) {
    return grass
        ->GetPixel((x % grass->width() + grass->width()) % grass->width(),
                   (y % grass->height() + grass->height()) % grass->height())
        .g;
  };
  const float a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * tx;
  const float b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

std::shared_ptr<Mesh> Terrain::BuildGround(int x0, int z0, int nx, int nz, int step) const {
  const TerrainData& d = *terrainData;
  const Vec3 origin = transform().position();
  auto m = std::make_shared<Mesh>();
  m->name = "TerrainChunk";
  auto vertex = [&](int x, int z, float drop) {
    const float lx = x * d.cellSizeX(), lz = z * d.cellSizeZ();
    m->vertices.push_back(origin + Vec3(lx, d.GetHeight(x, z) - drop, lz));
    m->normals.push_back(d.GetNormal(lx, lz));
    m->uv.push_back({origin.x + lx, origin.z + lz});  // metres: the material scales per metre
    m->colors.push_back({d.GetMask(x, z), GrassFar(origin.x + lx, origin.z + lz), 0.0f, 1.0f});
  };
  // Grid coordinates along each side, always including the far edge.
  auto steps = [step](int from, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; i += step) out.push_back(from + i);
    out.push_back(from + count);
    return out;
  };
  const std::vector<int> xs = steps(x0, nx), zs = steps(z0, nz);
  const auto w = static_cast<std::uint32_t>(xs.size()), h = static_cast<std::uint32_t>(zs.size());
  for (int z : zs)
    for (int x : xs) vertex(x, z, 0.0f);
  for (std::uint32_t z = 0; z + 1 < h; ++z)
    for (std::uint32_t x = 0; x + 1 < w; ++x) {
      const std::uint32_t a = z * w + x, b = a + 1, c = a + w, e = c + 1;
      m->indices.insert(m->indices.end(), {a, c, b, b, c, e});  // clockwise from above
    }
  // Skirts: each edge's vertices again, 1.5 cells lower, joined to the edge
  // and facing out of the mesh. A crack between this mesh and a coarser or
  // finer neighbour is seen from the neighbour's side (from this side the
  // ground in front hides it), so the neighbour's skirt, facing this way,
  // fills it: a skirt's inner face would only be triangles to set up.
  const float drop = 1.5f * std::max(d.cellSizeX(), d.cellSizeZ()) * step;
  auto skirt = [&](std::vector<std::uint32_t> edge, const Vec3& outward) {
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (std::uint32_t i : edge) {
      const Vec3 p = m->vertices[i];
      m->vertices.push_back(p - Vec3(0, drop, 0));
      m->normals.push_back(m->normals[i]);
      m->uv.push_back(m->uv[i]);
      m->colors.push_back(m->colors[i]);
    }
    // Front faces wind clockwise seen from the front: (b - a) x (c - a)
    // points out of a front face (the ground's {a, c, b} faces up).
    const Vec3 along = m->vertices[edge.back()] - m->vertices[edge.front()];
    const bool forward = glm::dot(glm::cross(along, Vec3(0, -1, 0)), outward) > 0.0f;
    for (std::uint32_t i = 0; i + 1 < edge.size(); ++i) {
      const std::uint32_t top0 = edge[i], top1 = edge[i + 1], low0 = base + i, low1 = base + i + 1;
      if (forward)
        m->indices.insert(m->indices.end(), {top0, top1, low0, low0, top1, low1});
      else
        m->indices.insert(m->indices.end(), {top0, low0, top1, low0, low1, top1});
    }
  };
  std::vector<std::uint32_t> south, north, west, east;
  for (std::uint32_t x = 0; x < w; ++x) south.push_back(x), north.push_back((h - 1) * w + x);
  for (std::uint32_t z = 0; z < h; ++z) west.push_back(z * w), east.push_back(z * w + w - 1);
  skirt(south, Vec3(0, 0, -1));
  skirt(north, Vec3(0, 0, 1));
  skirt(west, Vec3(-1, 0, 0));
  skirt(east, Vec3(1, 0, 0));
  m->RecalculateBounds();
  return m;
}

const Mesh& TerrainChunk::ground(float distance) const {
  // A software rasteriser pays for every triangle it sets up, so the detail
  // halves with each doubling of distance from 25 m: a cell then spans
  // about the same few pixels at 720p wherever it is (the hills are smooth
  // over tens of metres; the carved track's bumps are near the rider).
  int lod = 1;
  while (lod + 1 < kLods && distance > LodFrom(lod + 1)) ++lod;
  return *lods[lod];
}

const Mesh& TerrainQuarter::ground(float distance) const {
  return *lods[distance > TerrainChunk::LodFrom(1) ? 1 : 0];
}

void Terrain::BuildDetail(TerrainChunk& chunk, int x0, int z0, int cells) const {
  const TerrainData& d = *terrainData;
  const float area = cells * d.cellSizeX() * cells * d.cellSizeZ();
  const int tufts = static_cast<int>(area * kTuftsPerSquareMetre * builtDensity_);
  if (tufts <= 0) return;
  auto m = std::make_shared<Mesh>(), far = std::make_shared<Mesh>();
  m->name = "TerrainDetail";
  far->name = "TerrainDetailFar";
  std::uint32_t rng = Hash(static_cast<std::uint32_t>(x0 * 7919 + z0 * 104729 + 1));
  const Vec3 origin = transform().position();
  for (int i = 0; i < tufts; ++i) {
    const float lx = (x0 + Unit(rng) * cells) * d.cellSizeX(), lz = (z0 + Unit(rng) * cells) * d.cellSizeZ();
    const float mask = d.GetMask(int(std::round(lx / d.cellSizeX())), int(std::round(lz / d.cellSizeZ())));
    if (mask > 0.25f || d.GetNormal(lx, lz).y < 0.85f) continue;  // none on the track or on rock
    const Vec3 at = origin + Vec3(lx, d.GetInterpolatedHeight(lx, lz), lz);
    const float height = 0.22f + 0.18f * Unit(rng);
    std::uint32_t shape = rng;  // the far copy of a tuft has the same blades
    std::uint32_t fadeRng = Hash(rng ^ 0x5bd1e995u);
    const float share = kTuftFadeFrom + (1.0f - kTuftFadeFrom) * Unit(fadeRng);
    AddTuft(*m, at, height, share, rng);
    if (share > TerrainChunk::kDetailFarFrom) AddTuft(*far, at, height, share, shape);
  }
  if (m->vertices.empty()) return;
  m->RecalculateBounds();
  chunk.detail = m;
  if (far->vertices.empty()) return;
  far->RecalculateBounds();
  chunk.detailFar = far;
}

namespace {

// The noise of one texture texel as MakeNoiseTexture computes it, at
// `repeat` times that texture's own repeat.
float NoiseAt(const NoiseTextureSettings& s, int x, int y, int repeat) {
  const float u = float(x * repeat % s.size) / float(s.size), v = float(y * repeat % s.size) / float(s.size);
  const float n = TileableNoise(u, v, s.cells, s.octaves, s.seed);
  return std::clamp((n - 0.5f) * s.contrast + 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<Material> MakeTerrainMaterial(std::uint32_t seed) {
  return MakeTerrainMaterial(TerrainLook{}, seed);
}

std::shared_ptr<Material> MakeTerrainMaterial(const TerrainLook& look, std::uint32_t seed) {
  NoiseTextureSettings grass = look.ground, dirt = look.track, rock = look.rock;
  grass.seed += seed;
  dirt.seed += seed;
  rock.seed += seed;
  auto m = std::make_shared<Material>();
  m->shading = Shading::Terrain;
  m->mainTexture = MakeNoiseTexture(grass);
  m->dirtTexture = MakeNoiseTexture(dirt);
  m->rockTexture = MakeNoiseTexture(rock);
  auto noise = std::make_shared<Texture>(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      noise->SetPixel(x, y, {NoiseAt(grass, x, y, 1), NoiseAt(dirt, x, y, 2), NoiseAt(rock, x, y, 1), 1.0f});
  m->terrainNoise = noise;
  m->terrainPalette = {grass.dark, grass.light, dirt.dark, dirt.light, rock.dark, rock.light};
  m->textureScale = {1.0f / 8.0f, 1.0f / 8.0f};  // one texture repeat per 8 m
  return m;
}

}  // namespace moto
