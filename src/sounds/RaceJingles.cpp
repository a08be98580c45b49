// The countdown's clips and the two panels' music.
//
//   1. Spoken countdown (shipped clips, beep fallback)
//   2. Notes and chords
//   3. Result and fail music
#include "sounds/RaceJingles.h"

#include <array>
#include <cmath>

#include "platform/audio/SynthBuffer.h"
#include "platform/audio/SynthEnvelope.h"
#include "platform/audio/SynthOnePole.h"
#include "platform/audio/SynthOscillator.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "sounds/GameSounds.h"

namespace moto {

// --- 1. spoken countdown ---------------------------------------------------------

CountdownVoice LoadCountdownVoice(const std::string& dir) {
  CountdownVoice v;
  v.three = ReadWav(dir + "/countdown_three.wav");
  v.two = ReadWav(dir + "/countdown_two.wav");
  v.one = ReadWav(dir + "/countdown_one.wav");
  v.go = ReadWav(dir + "/countdown_go.wav");
  v.spoken = v.three && v.two && v.one && v.go;
  if (!v.spoken) {
    Log::Warning(Str("audio: the spoken countdown is incomplete in \"", dir, "\"; the countdown beeps"));
    const GameSoundSet& beeps = GameSounds::Shared();
    v.three = v.two = v.one = beeps.countdownBeep;
    v.go = beeps.countdownGo;
  }
  return v;
}

const CountdownVoice& SharedCountdownVoice() {
  static const CountdownVoice voice = LoadCountdownVoice(AssetPath("sounds"));
  return voice;
}

// --- 2. notes and chords ----------------------------------------------------------

namespace {

using Pole = OnePoleFilter::Mode;

// Equal temperament from A4 = 440 Hz; `semitones` above A4.
float Pitch(float semitones) { return 440.0f * std::pow(2.0f, semitones / 12.0f); }

// A plucked, bell-like note: a triangle with a sine an octave up, its
// envelope closing after `gate` seconds.
void AddNote(SynthBuffer& out, float semitones, float start, float gate, float gain,
             const AdsrSettings& shape) {
  const float fs = static_cast<float>(out.sampleRate());
  const float f = Pitch(semitones);
  Oscillator body(Waveform::Triangle, f, fs);
  Oscillator shine(Waveform::Sine, 2.0f * f, fs);
  Envelope env(shape, fs);
  env.NoteOn();
  const int from = static_cast<int>(start * fs);
  const int off = from + static_cast<int>(gate * fs);
  for (int i = from; i < out.size(); ++i) {
    if (i == off) env.NoteOff();
    const float level = env.Next();
    if (i > off && !env.active()) break;
    out[i] += gain * level * (0.75f * body.Next() + 0.25f * shine.Next());
  }
}

constexpr AdsrSettings kPluck{0.004f, 0.18f, 0.35f, 0.25f};
constexpr AdsrSettings kPad{0.25f, 0.4f, 0.7f, 0.6f};

// Semitones from A4 of a few notes.
constexpr float C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2;
constexpr float C5 = 3, E5 = 7, G5 = 10, C6 = 15;

ClipRef Finished(SynthBuffer& out, const char* name) {
  OnePoleFilter warm(Pole::LowPass, 5000.0f, static_cast<float>(out.sampleRate()));
  out.Filter(warm);
  out.RemoveDc();
  out.Normalise(0.7f);
  out.FadeOut(0.02f);  // no click where the loop turns round
  return out.ToClip(name);
}

}  // namespace

// --- 3. result and fail music -------------------------------------------------------

// 120 beats a minute, four bars of two seconds: I - V - vi - IV in C, each
// bar a rising arpeggio over a held chord; the fanfare C-E-G-C opens bar 1.
ClipRef FinishMusic(int sampleRate) {
  SynthBuffer out = SynthBuffer::Seconds(8.0f, sampleRate);
  const std::array<std::array<float, 3>, 4> chords{
      {{C4, E4, G4}, {G4 - 12, B4 - 12, D4}, {A4 - 12, C4, E4}, {F4 - 12, A4 - 12, C4}}};
  for (int bar = 0; bar < 4; ++bar) {
    const float t0 = 2.0f * float(bar);
    for (float n : chords[std::size_t(bar)]) AddNote(out, n, t0, 1.7f, 0.12f, kPad);
    for (int k = 0; k < 8; ++k) {
      const float n = chords[std::size_t(bar)][std::size_t(k % 3)] + (k >= 3 ? 12.0f : 0.0f);
      AddNote(out, n + 12.0f, t0 + 0.25f * float(k), 0.12f, 0.16f, kPluck);
    }
  }
  const float fanfare[] = {C5, E5, G5, C6};
  for (int k = 0; k < 4; ++k) AddNote(out, fanfare[k], 0.11f * float(k), k == 3 ? 0.9f : 0.1f, 0.45f, kPluck);
  return Finished(out, "finish_music");
}

// Three falling notes (G, E-flat, C) and a low held C minor, then the loop
// of A-flat and G minor chords, quiet, so the panel's buttons are heard.
ClipRef FailMusic(int sampleRate) {
  SynthBuffer out = SynthBuffer::Seconds(8.0f, sampleRate);
  const float sting[] = {G4, E4 - 1, C4};
  for (int k = 0; k < 3; ++k) AddNote(out, sting[k], 0.22f * float(k), k == 2 ? 0.9f : 0.18f, 0.5f, kPluck);
  for (float n : {C4 - 12, E4 - 13, G4 - 12}) AddNote(out, n, 0.66f, 1.2f, 0.2f, kPad);
  for (float n : {F4 - 13, C4, E4 - 1}) AddNote(out, n, 3.0f, 1.8f, 0.14f, kPad);
  for (float n : {G4 - 12, B4 - 13, D4}) AddNote(out, n, 5.2f, 1.8f, 0.14f, kPad);
  return Finished(out, "fail_music");
}

}  // namespace moto
