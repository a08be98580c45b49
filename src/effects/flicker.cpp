/*
 * Multiplies an image's starting colour by a wave of game time. Start records that colour,
 * EvalWave turns the clock into a fraction of a cycle and WaveValue gives the height there, which
 * Update applies to the chosen channels.
 */
#include "effects/flicker.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace moto {

void flicker::Start() {
  if (!image) image = GetComponent<Image>();
  if (Image* i = image.get()) originalColor = i->color;
}

float flicker::WaveValue(enWaveFunctions wave, float f, float random) {
  switch (wave) {
    case enWaveFunctions::sinus:
      return std::sin(2.0f * kPi * f);
    case enWaveFunctions::triangle:
      // Rises from -1 at f = 0 to 1 at 0.5, then falls back: f = 0.75 gives 0.
      return f < 0.5f ? 4.0f * f - 1.0f : 3.0f - 4.0f * f;
    case enWaveFunctions::square:
      return f < 0.5f ? 1.0f : -1.0f;
    case enWaveFunctions::sawtooth:
      return f;
    case enWaveFunctions::inverted_saw:
      return 1.0f - f;
    case enWaveFunctions::noise:
      return 1.0f - 2.0f * random;
  }
  return 1.0f;
}

float flicker::EvalWave() {
  // Computed in double so a long running time does not coarsen the fraction; floor also keeps it
  // non-negative for a negative phase.
  const double t = (engine().time().time + static_cast<double>(phase)) * static_cast<double>(frequency);
  const auto f = static_cast<float>(t - std::floor(t));
  // Only the noise wave draws, once per frame.
  const float r = waveFunction == enWaveFunctions::noise ? engine().random().Value() : 0.0f;
  return WaveValue(waveFunction, f, r) * amplitude + offset;
}

// `all` scales every channel, alpha included; a single channel scales only
// itself and leaves the others as they currently are.
void flicker::Update() {
  Image* i = image.get();
  if (!i) return;
  const float w = EvalWave();
  Color c = i->color;
  switch (colorChannel) {
    case enColorchannels::all:
      // Scaled from the recorded colour, since scaling the current one would compound every frame.
      c = Color{originalColor.r * w, originalColor.g * w, originalColor.b * w, originalColor.a * w};
      break;
    case enColorchannels::red:
      c.r = originalColor.r * w;
      break;
    case enColorchannels::blue:
      c.b = originalColor.b * w;
      break;
    case enColorchannels::green:
      c.g = originalColor.g * w;
      break;
  }
  i->color = c;
}

}  // namespace moto
