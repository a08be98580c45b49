// The menu scene's sound set-up, shared by the two components that carry
// the menu music: the master volume follows "sound", the music follows "music".
#pragma once

namespace moto {

class Behaviour;

// Master volume 0 when "sound" is not 0, else 1; the object's own audio
// source (the music) enabled exactly when "music" is 0.
void ApplyMenuSoundSettings(Behaviour& owner);

}  // namespace moto
