// White noise for the synthesis kit: a seeded generator, so a clip made twice
// is the same clip. Filtered noises (rumble, hiss, tyre roar) are this noise
// through the kit's filters.
#pragma once

#include <cstdint>

namespace moto {

class WhiteNoise {
 public:
  explicit WhiteNoise(std::uint32_t seed = 1);
  // Uniform in -1..1.
  float Next();

 private:
  std::uint32_t state_;
};

}  // namespace moto
