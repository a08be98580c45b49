/*
 * Expands one seed into four state words and draws every number from them. Each draw advances the
 * state, so an added or removed call shifts all later results.
 */
#include "platform/core/Random.h"

namespace moto {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// k must be 1 to 31; with 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  // SplitMix advances its argument, so it works on a copy.
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = std::uint32_t(a);
  s_[1] = std::uint32_t(a >> 32);
  s_[2] = std::uint32_t(b);
  s_[3] = std::uint32_t(b >> 32);
}

// xoshiro128**: small, fast and the same on every platform (unlike the
// standard library's distributions).
std::uint32_t Random::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widening first keeps the full int range from overflowing.
  const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
  // Lemire's multiply-and-reject: unbiased for any span.
  std::uint64_t m = std::uint64_t(NextU32()) * span;
  std::uint32_t low = std::uint32_t(m);
  if (low < span) {
    // This equals 2^32 mod span, 4 for a span of 6. It is below span, so the outer test usually
    // saves the division.
    const std::uint32_t threshold = std::uint32_t((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = std::uint64_t(NextU32()) * span;
      low = std::uint32_t(m);
    }
  }
  return int(std::int64_t(min) + std::int64_t(m >> 32));
}

// A float holds 24 bits exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
float Random::Value() { return float(NextU32() >> 8) / float((1 << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace moto
