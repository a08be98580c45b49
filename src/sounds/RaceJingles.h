// The race's voice and music beyond the engine: the spoken countdown (the
// shipped clips under assets/sounds/, with the beeps as fallback), the
// result panel's music and the fail panel's. Music is made in code, the
// same on every run.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace moto {

// The countdown's clips `uc`, `iki`, `bir`, `go`: "three", "two", "one",
// "go" spoken.
struct CountdownVoice {
  ClipRef three, two, one, go;
  bool spoken = false;  // false: a clip was missing and the beeps stand in
};

// Reads <dir>/countdown_{three,two,one,go}.wav; when any is missing or
// unreadable (said once in the log), all four are the beep and the high go.
CountdownVoice LoadCountdownVoice(const std::string& dir);
// The voice of assets/sounds/, read once per process and shared.
const CountdownVoice& SharedCountdownVoice();

// Result music: a bright rising fanfare over an eight-second loop of major
// chords (the result panel loops it). Peak 0.7.
ClipRef FinishMusic(int sampleRate = 22050);
// Fail music: a falling minor sting, then a slow, quiet minor loop. Peak 0.7.
ClipRef FailMusic(int sampleRate = 22050);

}  // namespace moto
