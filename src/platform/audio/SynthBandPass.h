// A resonant band pass for the synthesis kit: passes a band around a centre
// frequency at unit gain, the narrower the higher Q (an exhaust's resonance,
// a tyre's squeal band).
#pragma once

namespace moto {

class BandPassFilter {
 public:
  // centre in Hz; q = centre / bandwidth (0.5 broad .. 20 ringing).
  BandPassFilter(float centre, float q, float sampleRate);

  // Keeps the filter's state, so a sweep does not click.
  void SetCentre(float centre);
  float Process(float x);

 private:
  float sampleRate_;
  float q_;
  float b0_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;  // b1 = 0 and b2 = -b0 for this shape
  float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

}  // namespace moto
