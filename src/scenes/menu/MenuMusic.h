// The menu's music: a calm arpeggio loop made here, so the build ships no
// recordings.
#pragma once

#include "platform/audio/AudioClip.h"

namespace moto {

// An 8 s loop at 22 050 Hz, made once per process.
ClipRef MenuMusicLoop();
// A short soft click for the settings buttons.
ClipRef MenuClick();

}  // namespace moto
