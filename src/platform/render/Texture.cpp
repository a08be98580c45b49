/*
 * Holds RGBA8 images and fills them with procedural noise that tiles. A pixel's colour comes from
 * hashed lattice corners, blended smoothly within a cell, summed over octaves and then used to mix
 * two colours. The noise depends only on its arguments, so equal settings give equal pixels; the
 * state shared between textures is the atomic id counter.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace moto {

namespace {

std::atomic<std::uint64_t> gNextTextureId{1};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A hash of the lattice point to 0..1 (integer mixing, same on every machine).
float Lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float ValueNoise(float x, float y, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  // Corners wrap into 0..period-1, so opposite edges share values: with period 8, corner 8 reads
  // 0. The second modulo handles negatives, as -1 becomes 7.
  auto at = [&](int ix, int iy) {
    return Lattice(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace

// The size is clamped again for `pixels` because that member is initialised before width_ and
// height_. A new image is opaque white.
Texture::Texture(int width, int height)
    : pixels(static_cast<std::size_t>(std::max(1, width) * std::max(1, height)) * 4, 255),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      id_(gNextTextureId++) {}

void Texture::SetPixel(int x, int y, const Color& c) {
  // Writes outside the image are dropped, whereas GetPixel reads the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

float TileableNoise(float u, float v, int cells, int octaves, std::uint32_t seed) {
  float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
  int period = std::max(1, cells);
  for (int o = 0; o < std::max(1, octaves); ++o) {
    // The period doubles with the frequency, so each octave still tiles. Dividing by the summed
    // amplitudes (0.75 for two octaves) keeps the result in 0..1.
    sum += amplitude * ValueNoise(u * period, v * period, period, seed + 101u * o);
    norm += amplitude;
    amplitude *= 0.5f;
    period *= 2;
  }
  return sum / norm;
}

std::shared_ptr<Texture> MakeNoiseTexture(const NoiseTextureSettings& s) {
  auto tex = std::make_shared<Texture>(s.size, s.size);
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) {
      float n = TileableNoise(float(x) / tex->width(), float(y) / tex->height(), s.cells, s.octaves, s.seed);
      // Contrast stretches about the middle: 0.7 at contrast 1.4 becomes 0.78.
      n = std::clamp((n - 0.5f) * s.contrast + 0.5f, 0.0f, 1.0f);
      tex->SetPixel(x, y,
                    {s.dark.r + (s.light.r - s.dark.r) * n, s.dark.g + (s.light.g - s.dark.g) * n,
                     s.dark.b + (s.light.b - s.dark.b) * n, 1.0f});
    }
  return tex;
}

}  // namespace moto
