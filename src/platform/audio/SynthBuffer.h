// The work surface of the synthesis kit: a mono buffer of float samples that
// sounds are rendered into, mixed, filtered, shaped and finally turned into
// an AudioClip. "Looped" operations treat the buffer as a ring, so a clip
// meant to loop continues from its last sample into its first.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace moto {

class SynthBuffer {
 public:
  // Silence of this length.
  SynthBuffer(int frames, int sampleRate);
  static SynthBuffer Seconds(float seconds, int sampleRate);

  int sampleRate() const { return sampleRate_; }
  int size() const { return static_cast<int>(samples_.size()); }
  float seconds() const { return static_cast<float>(size()) / static_cast<float>(sampleRate_); }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }
  float& operator[](int i) { return samples_[static_cast<std::size_t>(i)]; }
  float operator[](int i) const { return samples_[static_cast<std::size_t>(i)]; }

  // Adds `other` times gain from sample `at` on; what falls past the end is
  // dropped (or, looped, wraps round to the start).
  void Mix(const SynthBuffer& other, float gain = 1.0f, int at = 0);
  void MixLooped(const SynthBuffer& other, float gain = 1.0f, int at = 0);
  void Gain(float gain);
  // Multiplies sample by sample (amplitude modulation, envelopes).
  void Multiply(const SynthBuffer& other);

  // Runs a filter (anything with float Process(float)) over the buffer.
  template <class F>
  void Filter(F& filter);
  // The same, with the filter's state carried from the end round to the
  // start: a first pass warms it up, the second is kept. Filters that forget
  // within a fraction of the buffer then leave no seam.
  template <class F>
  void FilterLooped(F& filter);

  float Peak() const;
  // Scales so the loudest sample is `peak` (silence stays silence).
  void Normalise(float peak);
  // Subtracts the mean; keeps a loop seamless, unlike a high pass from cold.
  void RemoveDc();
  void FadeIn(float seconds);
  void FadeOut(float seconds);

  ClipRef ToClip(std::string name) const;

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

template <class F>
void SynthBuffer::Filter(F& filter) {
  for (float& s : samples_) s = filter.Process(s);
}

template <class F>
void SynthBuffer::FilterLooped(F& filter) {
  for (float s : samples_) filter.Process(s);
  Filter(filter);
}

}  // namespace moto
