/*
 * Builds terrain noise from hashed lattice points: Hash picks a gradient for each corner of the
 * unit cell around a point, Grad measures the point's offset against it, and Fade weights the
 * blend. FractalNoise stacks such layers at rising frequency. Nothing is stored, so a result
 * depends on the arguments alone.
 */
#include "scenes/level/Noise.h"

#include <cmath>

namespace moto {

namespace {

std::uint32_t Hash(std::uint32_t seed, std::int32_t x, std::int32_t y) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h ^ (h >> 15)) * 0xC2B2AE3Du;
  h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 13)) * 0x165667B1u;
  return h ^ (h >> 16);
}

// Dot product of the lattice point's gradient (one of eight directions) with
// the offset to the sample.
float Grad(std::uint32_t h, float dx, float dy) {
  constexpr float kDiag = 0.70710678f;
  switch (h & 7u) {
    case 0:
      return dx;
    case 1:
      return -dx;
    case 2:
      return dy;
    case 3:
      return -dy;
    case 4:
      return (dx + dy) * kDiag;
    case 5:
      return (dx - dy) * kDiag;
    case 6:
      return (-dx + dy) * kDiag;
    default:
      return (-dx - dy) * kDiag;
  }
}

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float GradientNoise(std::uint32_t seed, float x, float y) {
  // A plain cast would truncate towards zero; floor puts x = -0.25 in cell -1 with offset 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const float dx = x - fx, dy = y - fy;
  const float n00 = Grad(Hash(seed, ix, iy), dx, dy);
  const float n10 = Grad(Hash(seed, ix + 1, iy), dx - 1.0f, dy);
  const float n01 = Grad(Hash(seed, ix, iy + 1), dx, dy - 1.0f);
  const float n11 = Grad(Hash(seed, ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
  const float u = Fade(dx), v = Fade(dy);
  const float a = n00 + (n10 - n00) * u;
  const float b = n01 + (n11 - n01) * u;
  return 1.4142135f * (a + (b - a) * v);  // the raw range is about +-0.707
}

float FractalNoise(std::uint32_t seed, float x, float y, int octaves) {
  float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    // The shifted seed gives each octave its own gradients.
    sum +=
        amplitude * GradientNoise(seed + 1013u * static_cast<std::uint32_t>(i), x * frequency, y * frequency);
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  // Three octaves weigh 1, 0.5 and 0.25, so the sum is divided by 1.75; with no octaves the result
  // is 0.
  return norm > 0.0f ? sum / norm : 0.0f;
}

}  // namespace moto
