// The canonical 44-byte WAV header followed by clamped 16-bit samples.
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto {

namespace {

void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string EncodeWav(const AudioClip& clip) {
  // Each float sample becomes two bytes. The sizes have to be known before the header is written,
  // since the header comes first and is not patched afterwards.
  const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels());
  const std::uint32_t rate = static_cast<std::uint32_t>(clip.frequency());
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.data().size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 + dataBytes - 8.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);  // fmt chunk size
  Put(out, 1, 2);   // PCM
  Put(out, channels, 2);
  Put(out, rate, 4);
  // For example, 44100 Hz in stereo gives 176400.
  Put(out, rate * channels * 2, 4);  // bytes per second
  Put(out, channels * 2, 2);         // bytes per frame
  Put(out, 16, 2);                   // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : clip.data()) {
    // Clamping comes before the conversion because a louder sample would not fit 16 bits. The
    // scale is 32767 so that +1 fits; -1 becomes -32767, and -32768 is not produced.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

bool WriteWav(const std::string& path, const AudioClip& clip) {
  if (WriteFileAtomic(path, EncodeWav(clip))) return true;
  Log::Warning(Str("audio: could not write \"", path, "\""));
  return false;
}

}  // namespace moto
