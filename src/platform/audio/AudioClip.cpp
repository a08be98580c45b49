// Validation of clip data at the edge: a clip built from bad numbers is
// refused with a message instead of reaching the mixer.
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cmath>

#include "platform/core/Log.h"

namespace moto {

namespace {
constexpr int kMaxFrequency = 384000;
// Atomic so that clips created on several threads still get distinct ids; the device caches
// buffers by id, so a repeated one would play another clip's sound.
std::atomic<std::uint64_t> nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)),
      id_(nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
  if (channels != 1 && channels != 2) {
    Log::Error(Str("audio clip \"", name, "\": ", channels, " channels; a clip is mono or stereo"));
    return nullptr;
  }
  if (frequency < 1 || frequency > kMaxFrequency) {
    Log::Error(Str("audio clip \"", name, "\": sample rate ", frequency, " Hz is out of range"));
    return nullptr;
  }
  // Needs the channel check above, since a count of zero would divide by zero. Five samples in
  // stereo leave 1 over and are refused; an empty vector passes and gives a clip of length 0.
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Error(Str("audio clip \"", name, "\": ", samples.size(), " samples do not fill ", channels,
                   "-channel frames"));
    return nullptr;
  }
  // Finite values beyond -1..1 are kept here and clamped when the device converts them.
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

}  // namespace moto
