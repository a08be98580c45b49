// The narrow interface between the audio system and a sound output. The
// system decides every frame what is heard; a device only follows. The one
// implementation is OpenALDevice; with no device the same mix is computed
// and simply not played.
#pragma once

#include <cstdint>
#include <vector>

#include "common/MathTypes.h"
#include "platform/audio/AudioClip.h"

namespace moto {

// One playing sound (a source's clip or one of its one-shots) this frame.
struct VoiceMix {
  std::uint64_t id = 0;  // new id = a new start; an id that disappears stops
  ClipRef clip;
  float offset = 0.0f;  // s into the clip where a (re)started voice begins
  float rate = 1.0f;    // playback speed, negative backwards, 0 only when held
  float gain = 1.0f;    // final linear gain, master volume included, 0..1
  bool loop = false;
  bool held = false;     // paused, or at rate 0: silent, position kept
  Vec3 direction{0.0f};  // listener space, x right, y up, z forward; 0 = centre
  float spread = 1.0f;   // 0 = point source .. 1 = all around
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // From now on exactly these voices sound.
  virtual void Mix(const std::vector<VoiceMix>& voices) = 0;
};

}  // namespace moto
