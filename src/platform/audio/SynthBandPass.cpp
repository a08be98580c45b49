// The biquad band pass with 0 dB peak gain: w = 2 pi f / fs,
// alpha = sin(w) / 2Q; b = (alpha, 0, -alpha), a = (1 + alpha, -2 cos w,
// 1 - alpha), normalised by a0.
#include "platform/audio/SynthBandPass.h"

#include <algorithm>
#include <cmath>

namespace moto {

BandPassFilter::BandPassFilter(float centre, float q, float sampleRate)
    : sampleRate_(sampleRate > 0.0f ? sampleRate : 1.0f), q_(std::isfinite(q) ? std::max(q, 0.05f) : 1.0f) {
  SetCentre(centre);
}

void BandPassFilter::SetCentre(float centre) {
  // Just below Nyquist, where the biquad is still stable and meaningful.
  const float f = std::isfinite(centre) ? std::clamp(centre, 1.0f, 0.49f * sampleRate_) : 1.0f;
  const float w = 6.2831853f * f / sampleRate_;
  const float alpha = std::sin(w) / (2.0f * q_);
  const float a0 = 1.0f + alpha;
  b0_ = alpha / a0;
  a1_ = -2.0f * std::cos(w) / a0;
  a2_ = (1.0f - alpha) / a0;
}

float BandPassFilter::Process(float x) {
  const float y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

}  // namespace moto
