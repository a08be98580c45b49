// The listener component and the master volume it fronts.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace moto {

float AudioListener::volume(Engine& engine) { return AudioSystem::Of(engine).masterVolume(); }

void AudioListener::SetVolume(Engine& engine, float volume) {
  AudioSystem::Of(engine).SetMasterVolume(volume);
}

void AudioListener::Awake() { AudioSystem::Of(engine()).Register(*this); }

}  // namespace moto
