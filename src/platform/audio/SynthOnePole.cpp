// y += a (x - y) with a = 1 - exp(-2 pi fc / fs): the exact step response of
// an RC stage sampled at fs; the high pass is what the low pass leaves out.
#include "platform/audio/SynthOnePole.h"

#include <cmath>

namespace moto {

OnePoleFilter::OnePoleFilter(Mode mode, float cutoff, float sampleRate)
    : mode_(mode), sampleRate_(sampleRate > 0.0f ? sampleRate : 1.0f) {
  SetCutoff(cutoff);
}

void OnePoleFilter::SetCutoff(float cutoff) {
  const float fc = std::isfinite(cutoff) ? std::fmax(cutoff, 0.0f) : 0.0f;
  coefficient_ = 1.0f - std::exp(-6.2831853f * fc / sampleRate_);
}

float OnePoleFilter::Process(float x) {
  low_ += coefficient_ * (x - low_);
  return mode_ == Mode::LowPass ? low_ : x - low_;
}

}  // namespace moto
