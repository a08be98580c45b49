// The ears of the game: put on the active camera's object, the sound is
// heard from its position and facing. The first active and enabled listener
// is the one used; with none, sounds are heard from the world origin.
// The master volume belongs to every sound of the game, listener or not.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Engine;

class AudioListener final : public Behaviour {
 public:
  // The master volume ("overall audio volume"), 0..1; sound off is 0.
  static float volume(Engine& engine);
  static void SetVolume(Engine& engine, float volume);

  void Awake() override;
};

}  // namespace moto
