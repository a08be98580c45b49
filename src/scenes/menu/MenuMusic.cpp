#include "scenes/menu/MenuMusic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace moto {

namespace {

constexpr int kRate = 22050;  // Hz
constexpr double kPi = 3.14159265358979323846;

// One plucked note added into `out` from sample `start`: a sine and its
// octave, decaying with time constant `decay` seconds.
void AddNote(std::vector<float>& out, int start, double hz, double seconds, double decay, float gain) {
  const int n = static_cast<int>(seconds * kRate);
  for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.01);
    const double env = attack * std::exp(-t / decay);
    const double v = std::sin(2.0 * kPi * hz * t) + 0.3 * std::sin(4.0 * kPi * hz * t);
    out[start + i] += gain * static_cast<float>(env * v);
  }
}

}  // namespace

ClipRef MenuMusicLoop() {
  static const ClipRef clip = [] {
    // Four bars of two seconds: A minor, F, C, G, eight notes a bar.
    const double chords[4][3] = {
        {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 261.63, 329.63}, {196.0, 246.94, 293.66}};
    std::vector<float> s(static_cast<std::size_t>(8 * kRate), 0.0f);
    for (int bar = 0; bar < 4; ++bar) {
      AddNote(s, bar * 2 * kRate, chords[bar][0] / 2.0, 2.0, 0.9, 0.22f);
      for (int step = 0; step < 8; ++step) {
        const double hz = chords[bar][step % 3] * (step >= 6 ? 2.0 : 1.0);
        AddNote(s, bar * 2 * kRate + step * kRate / 4, hz, 0.6, 0.18, 0.12f);
      }
    }
    return ClipRef(AudioClip::Create("menu_music", 1, kRate, std::move(s)));
  }();
  return clip;
}

ClipRef MenuClick() {
  static const ClipRef clip = [] {
    std::vector<float> s(static_cast<std::size_t>(kRate / 25), 0.0f);
    AddNote(s, 0, 1400.0, 0.04, 0.008, 0.35f);
    return ClipRef(AudioClip::Create("menu_click", 1, kRate, std::move(s)));
  }();
  return clip;
}

}  // namespace moto
