// The storm's lightning: the flash object is shown for a moment at random
// intervals, and each flash is followed, a little later, by a thunder clip
// (the sound arrives after the light, as from a storm a few hundred metres off).
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class yildirim : public Behaviour {
 public:
  float offMin = 5.0f;  // seconds of dark between flashes, drawn uniformly
  float offMax = 30.0f;
  float onMin = 0.1f;  // seconds a flash lasts, drawn uniformly
  float onMax = 1.0f;
  Ref<GameObject> Lightning;     // shown while a flash lasts
  std::vector<ClipRef> Thunder;  // one is drawn per flash
  Ref<AudioSource> source;       // on this object unless set

  // Bounds of the delay from a flash to its thunder, seconds.
  static constexpr float kThunderDelayMin = 0.25f;
  static constexpr float kThunderDelayMax = 2.0f;

  void Start() override;

 private:
  Coroutine Storm();
  Coroutine ThunderAfterFlash();
  void ShowLightning(bool shown);
};

}  // namespace moto
