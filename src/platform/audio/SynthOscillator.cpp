// Waveforms of the oscillator; the PolyBLEP residual rounds each jump of the
// naive square and saw over one sample on either side of it.
#include "platform/audio/SynthOscillator.h"

#include <cmath>

namespace moto {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// t: phase in cycles; dt: cycles per sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform shape, float frequency, float sampleRate, float phase)
    : shape_(shape),
      sampleRate_(sampleRate > 0.0f ? sampleRate : 1.0f),
      phase_(phase - std::floor(static_cast<double>(phase))),
      increment_(0.0) {
  SetFrequency(frequency);
}

void Oscillator::SetFrequency(float frequency) {
  // Above Nyquist every shape folds back; hold it there.
  const double f = std::fabs(static_cast<double>(frequency));
  increment_ = std::isfinite(f) ? std::fmin(f / sampleRate_, 0.5) : 0.0;
}

float Oscillator::Next() {
  const double t = phase_;
  const double dt = increment_;
  double v = 0.0;
  switch (shape_) {
    case Waveform::Sine:
      v = std::sin(kTwoPi * t);
      break;
    case Waveform::Square: {
      v = t < 0.5 ? 1.0 : -1.0;
      double half = t + 0.5;
      half -= std::floor(half);
      v += PolyBlep(t, dt) - PolyBlep(half, dt);
      break;
    }
    case Waveform::Saw:
      v = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    // Starts at 0 rising, like the sine: 0 -> 1 at 1/4, -1 at 3/4.
    case Waveform::Triangle:
      v = t < 0.25 ? 4.0 * t : (t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(v);
}

}  // namespace moto
