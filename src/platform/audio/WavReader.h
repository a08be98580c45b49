// Reads a 16-bit PCM WAV file into a clip: the few recorded clips the game
// ships (the spoken countdown) are small WAV files under assets/sounds/.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace moto {

// The clip in `bytes` (a whole WAV file), or nullptr with the reason in
// *error: not RIFF/WAVE, no "fmt " or "data" chunk, not 16-bit PCM, a
// chunk running past the end.
ClipRef DecodeWav(const std::string& name, const std::string& bytes, std::string* error = nullptr);
// The file at `path`, or nullptr with a log line saying why.
ClipRef ReadWav(const std::string& path);

}  // namespace moto
