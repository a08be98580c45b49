// A sound the game can play: PCM samples in memory, mono or stereo, at any
// sample rate. Clips are shared (several sources may play one) and never
// change once made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace moto {

class AudioClip {
 public:
  // `samples` are interleaved frames in -1..1. Returns nullptr with a log
  // line when the layout is impossible (channels not 1 or 2, a rate outside
  // 1..384000 Hz, a partial last frame); non-finite samples become 0.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  // Sample rate in Hz.
  int frequency() const { return frequency_; }
  // Frames (samples per channel).
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  // Interleaved, channels() values per frame.
  const std::vector<float>& data() const { return data_; }
  // Unique for the life of the process; the device caches uploads by it.
  std::uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
  std::uint64_t id_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace moto
