// The simplest filter of the synthesis kit: one pole, 6 dB per octave,
// low pass (rumble, muffling) or high pass (removing hum and DC).
#pragma once

namespace moto {

class OnePoleFilter {
 public:
  enum class Mode { LowPass, HighPass };

  // cutoff in Hz, where the response is 3 dB down.
  OnePoleFilter(Mode mode, float cutoff, float sampleRate);

  void SetCutoff(float cutoff);
  float Process(float x);

 private:
  Mode mode_;
  float sampleRate_;
  float coefficient_ = 1.0f;  // share of the step towards the input per sample
  float low_ = 0.0f;          // the low-passed signal so far
};

}  // namespace moto
