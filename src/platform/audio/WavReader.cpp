// Walks the RIFF chunks, takes the format and the samples, skips the rest
// ("LIST" and other chunks recorders add).
#include "platform/audio/WavReader.h"

#include <cstdint>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto {

namespace {

// Little-endian: the bytes 34 12 (hex) give 0x1234. There is no bounds check, so callers must know
// that `at` + `bytes` lies inside the string. The unsigned char cast keeps bytes from 0x80 up from
// sign-extending into the higher bits.
std::uint32_t Get(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= std::uint32_t(static_cast<unsigned char>(s[at + std::size_t(i)])) << (8 * i);
  return v;
}

ClipRef Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

ClipRef DecodeWav(const std::string& name, const std::string& bytes, std::string* error) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return Fail(error, "is not a RIFF/WAVE file");
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = Get(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap. Once
    // this passes, the reads below stay inside the string.
    if (size > bytes.size() - body) return Fail(error, "has a chunk running past the end");
    if (id == "fmt " && size >= 16) {
      format = int(Get(bytes, body, 2));
      channels = int(Get(bytes, body + 2, 2));
      rate = int(Get(bytes, body + 4, 4));
      bits = int(Get(bytes, body + 14, 2));
    } else if (id == "data") {
      // format and bits are still 0 if no "fmt " chunk came before, so this one test also catches
      // a wrong chunk order.
      if (format != 1 || bits != 16) return Fail(error, "is not 16-bit PCM (or has no \"fmt \" chunk first)");
      std::vector<float> samples(size / 2);
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(static_cast<std::int16_t>(Get(bytes, body + 2 * i, 2))) / 32768.0f;
      ClipRef clip = AudioClip::Create(name, channels, rate, std::move(samples));
      // Create judges the channel count and rate, which are passed on as read; a null clip becomes
      // an error text here.
      return clip ? clip : Fail(error, "has an impossible layout");
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next header starts at body + 6.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return Fail(error, "has no \"data\" chunk");
}

ClipRef ReadWav(const std::string& path) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    Log::Warning(Str("audio: cannot read \"", path, "\""));
    return nullptr;
  }
  std::string error;
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Cuts the last four characters, whatever they are: "go.wav" becomes "go".
  if (name.size() > 4) name.resize(name.size() - 4);
  ClipRef clip = DecodeWav(name, *bytes, &error);
  if (!clip) Log::Warning(Str("audio: \"", path, "\" ", error));
  return clip;
}

}  // namespace moto
