// A tone generator for the synthesis kit: sine, square, saw and triangle at
// a frequency that may change every sample (engine revs, sweeps). Square and
// saw are band-limited at their jumps (PolyBLEP), so high notes do not alias.
#pragma once

namespace moto {

enum class Waveform { Sine, Square, Saw, Triangle };

class Oscillator {
 public:
  // frequency in Hz; phase in cycles (0..1) where the wave starts.
  Oscillator(Waveform shape, float frequency, float sampleRate, float phase = 0.0f);

  void SetFrequency(float frequency);
  // The next sample, -1..1.
  float Next();

 private:
  Waveform shape_;
  double sampleRate_;
  double phase_;      // cycles, 0..1
  double increment_;  // cycles per sample
};

}  // namespace moto
