// xorshift32: cheap, and good enough that no pattern is heard.
#include "platform/audio/SynthNoise.h"

namespace moto {

WhiteNoise::WhiteNoise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

float WhiteNoise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits as a float in 0..1, then -1..1.
  return static_cast<float>(state_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

}  // namespace moto
