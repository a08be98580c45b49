// A UI image whose colour follows a wave: the race's life icons pulse with
// it. The wave is read from game time, so a paused race holds the colour.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace moto {

enum class enColorchannels { all = 0, red = 1, blue = 2, green = 3 };
enum class enWaveFunctions { sinus = 0, triangle = 1, square = 2, sawtooth = 3, inverted_saw = 4, noise = 5 };

class flicker : public Behaviour {
 public:
  enColorchannels colorChannel = enColorchannels::all;
  enWaveFunctions waveFunction = enWaveFunctions::sinus;
  float offset = 0.0f;
  float amplitude = 1.0f;
  float phase = 0.0f;      // seconds added to the game time
  float frequency = 0.5f;  // cycles per second
  Color originalColor;
  Ref<Image> image;

  void Start() override;
  void Update() override;

  // w = y(f) x amplitude + offset for the current game time.
  float EvalWave();
  // y for the fraction f of a cycle (0 <= f < 1); `random` in [0, 1] is the
  // noise wave's draw. Any other wave reads 1.
  static float WaveValue(enWaveFunctions wave, float f, float random);
};

}  // namespace moto
