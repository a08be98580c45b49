// Seeded 2D gradient noise for terrain: the same seed gives the same hills on
// every machine (integer hashing, no library randomness).
#pragma once

#include <cstdint>

namespace moto {

// Gradient noise in about -1 .. 1 at (x, y), one feature per unit.
float GradientNoise(std::uint32_t seed, float x, float y);
// Sum of `octaves` layers, each at twice the frequency and half the
// amplitude of the one before; normalised to about -1 .. 1.
float FractalNoise(std::uint32_t seed, float x, float y, int octaves);

}  // namespace moto
