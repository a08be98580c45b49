// Seeded random numbers (--seed): the same seed gives the same race.
#pragma once

#include <cstdint>

namespace moto {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  std::uint32_t NextU32();
  // Whole number in min .. max - 1 (min when max <= min).
  int Range(int min, int maxExclusive);
  // Real number in min .. max.
  float Range(float min, float max);
  // Real number in 0 .. 1.
  float Value();

 private:
  std::uint64_t seed_ = 1;
  std::uint32_t s_[4] = {};
};

}  // namespace moto
