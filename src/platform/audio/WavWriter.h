// Writes a clip as a 16-bit PCM WAV file, to listen to the game's generated
// sounds outside the game while tuning them.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace moto {

// The whole file: RIFF header, "fmt " and "data" chunks, little-endian.
std::string EncodeWav(const AudioClip& clip);
// Replaces the file atomically; false (and a log line) when it cannot.
bool WriteWav(const std::string& path, const AudioClip& clip);

}  // namespace moto
