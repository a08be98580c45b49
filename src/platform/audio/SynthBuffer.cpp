// Mixing, gain and shaping of rendered sound.
#include "platform/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace moto {

// Negative lengths and rates below 1 are raised here, so seconds() can divide by sampleRate_
// without a check.
SynthBuffer::SynthBuffer(int frames, int sampleRate)
    : sampleRate_(std::max(1, sampleRate)), samples_(static_cast<std::size_t>(std::max(0, frames)), 0.0f) {}

SynthBuffer SynthBuffer::Seconds(float seconds, int sampleRate) {
  return SynthBuffer(static_cast<int>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate))),
                     sampleRate);
}

void SynthBuffer::Mix(const SynthBuffer& other, float gain, int at) {
  for (int i = 0; i < other.size(); ++i) {
    const int j = at + i;
    // A negative `at` is allowed: with at = -3 the first three samples of `other` fall before the
    // start and are dropped. Samples pair up by index; the two sample rates are not compared.
    if (j >= 0 && j < size()) (*this)[j] += gain * other[i];
  }
}

void SynthBuffer::MixLooped(const SynthBuffer& other, float gain, int at) {
  const int n = size();
  if (n == 0) return;
  for (int i = 0; i < other.size(); ++i) {
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with n = 10, -3 stays -3, then becomes 7. An `other` longer than the ring laps it and
    // adds onto itself.
    const int j = ((at + i) % n + n) % n;
    (*this)[j] += gain * other[i];
  }
}

void SynthBuffer::Gain(float gain) {
  for (float& s : samples_) s *= gain;
}

// Samples past the end of a shorter `other` keep their value; they are not silenced.
void SynthBuffer::Multiply(const SynthBuffer& other) {
  const int n = std::min(size(), other.size());
  for (int i = 0; i < n; ++i) (*this)[i] *= other[i];
}

float SynthBuffer::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

void SynthBuffer::Normalise(float peak) {
  const float now = Peak();
  if (now > 0.0f) Gain(peak / now);
}

void SynthBuffer::RemoveDc() {
  if (samples_.empty()) return;
  // The 0.0 start value makes the sum run in double, so a long buffer does not lose small samples
  // to float rounding.
  const double mean = std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(size());
  for (float& s : samples_) s -= static_cast<float>(mean);
}

void SynthBuffer::FadeIn(float seconds) {
  const int n = std::min(size(), static_cast<int>(seconds * static_cast<float>(sampleRate_)));
  for (int i = 0; i < n; ++i) (*this)[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SynthBuffer::FadeOut(float seconds) {
  const int n = std::min(size(), static_cast<int>(seconds * static_cast<float>(sampleRate_)));
  // Counts back from the end, so i = 0 is the last sample and becomes 0; with n = 4 the tail is
  // scaled by 0.75, 0.5, 0.25, 0.
  for (int i = 0; i < n; ++i) (*this)[size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

ClipRef SynthBuffer::ToClip(std::string name) const {
  return AudioClip::Create(std::move(name), 1, sampleRate_, samples_);
}

}  // namespace moto
