/*
 * Applies two preferences in which 0 means on, one to the listener and one to the owner's music.
 */
#include "menu/MenuSound.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

void ApplyMenuSoundSettings(Behaviour& owner) {
  Engine& engine = owner.engine();
  AudioListener::SetVolume(engine, engine.prefs().GetInt(prefkeys::kSound) != 0 ? 0.0f : 1.0f);
  // An owner without an audio source still sets the master volume.
  if (AudioSource* music = owner.GetComponent<AudioSource>())
    music->SetEnabled(engine.prefs().GetInt(prefkeys::kMusic) == 0);
}

}  // namespace moto
