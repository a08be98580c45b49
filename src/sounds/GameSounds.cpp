// Recipes of the game's sounds.
//
//   1. Building blocks (pops, decaying tones, noise bursts)
//   2. Engine loops and the engine start
//   3. Tyres
//   4. Clicks, crash, countdown
//   5. Thunder
//   6. The whole set
#include "sounds/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthBandPass.h"
#include "platform/audio/SynthBuffer.h"
#include "platform/audio/SynthEnvelope.h"
#include "platform/audio/SynthNoise.h"
#include "platform/audio/SynthOnePole.h"
#include "platform/audio/SynthOscillator.h"
#include "platform/audio/WavWriter.h"

namespace moto {

namespace {

constexpr float kTwoPi = 6.2831853f;
using Pole = OnePoleFilter::Mode;

// --- 1. building blocks ------------------------------------------------------

float Seconds(int i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// A tone dying away with time constant `decay`; its frequency glides from
// `from` towards `to` with the same time constant.
SynthBuffer DecayingTone(float from, float to, float decay, float seconds, int rate) {
  SynthBuffer out = SynthBuffer::Seconds(seconds, rate);
  Oscillator osc(Waveform::Sine, from, static_cast<float>(rate));
  for (int i = 0; i < out.size(); ++i) {
    const float fall = std::exp(-Seconds(i, rate) / decay);
    osc.SetFrequency(to + (from - to) * fall);
    out[i] = osc.Next() * fall;
  }
  return out;
}

// White noise dying away with time constant `decay`.
SynthBuffer NoiseBurst(WhiteNoise& noise, float decay, float seconds, int rate) {
  SynthBuffer out = SynthBuffer::Seconds(seconds, rate);
  for (int i = 0; i < out.size(); ++i) out[i] = noise.Next() * std::exp(-Seconds(i, rate) / decay);
  return out;
}

SynthBuffer Noise(WhiteNoise& noise, int frames, int rate) {
  SynthBuffer out(frames, rate);
  for (float& s : out.samples()) s = noise.Next();
  return out;
}

// One exhaust pop of the engine: a thump with some hiss, about six time
// constants long (by then it is 54 dB down).
SynthBuffer Pop(const EngineLoopRecipe& r, float amplitude, WhiteNoise& noise, int rate) {
  SynthBuffer pop = SynthBuffer::Seconds(6.0f * r.popDecay, rate);
  Oscillator body(Waveform::Sine, r.popFrequency, static_cast<float>(rate));
  for (int i = 0; i < pop.size(); ++i) {
    const float fall = std::exp(-Seconds(i, rate) / r.popDecay);
    pop[i] = amplitude * fall * ((1.0f - r.noise) * body.Next() + r.noise * noise.Next());
  }
  return pop;
}

// Dry pops through the exhaust's resonance plus a little of them direct.
void ShapeEngine(SynthBuffer& pops, const EngineLoopRecipe& r, bool looped) {
  const float rate = static_cast<float>(pops.sampleRate());
  SynthBuffer resonant = pops;
  BandPassFilter exhaust(r.resonance, r.resonanceQ, rate);
  OnePoleFilter muffle(Pole::LowPass, r.brightness, rate);
  if (looped) {
    resonant.FilterLooped(exhaust);
    pops.FilterLooped(muffle);
  } else {
    resonant.Filter(exhaust);
    pops.Filter(muffle);
  }
  pops.Gain(0.5f);
  pops.Mix(resonant, 1.5f);
}

// The firing rate's harmonics at 1/k, phases spread so they do not peak
// together. The rate is a whole number of pulses per loop, so each harmonic
// has whole cycles in it and the loop stays seamless.
void AddHarmonics(SynthBuffer& loop, const EngineLoopRecipe& r) {
  if (r.harmonics <= 0.0f || r.harmonicCount <= 0) return;
  float peak = 0.0f;
  for (float v : loop.samples()) peak = std::max(peak, std::fabs(v));
  const int n = loop.size();
  const double cycles = static_cast<double>(std::max(1, r.pulses));
  for (int k = 1; k <= r.harmonicCount; ++k) {
    const float gain = r.harmonics * peak / static_cast<float>(k);
    const double phase = 0.7 * k * k;
    for (int i = 0; i < n; ++i) {
      const double x = 6.283185307179586 * cycles * k * i / n + phase;
      loop[i] += gain * static_cast<float>(std::sin(x));
    }
  }
}

}  // namespace

GameSounds::GameSounds(GameSoundSettings settings) : settings_(settings) {
  if (settings_.sampleRate < 8000) settings_.sampleRate = 8000;
}

// --- 2. engine -----------------------------------------------------------------

// Pops sit on the ring of the loop at whole-sample places and their tails
// wrap round, so the loop has no seam at any pitch it is played at.
ClipRef GameSounds::EngineLoop(const std::string& name, const EngineLoopRecipe& r, int rate,
                               std::uint32_t seed) {
  WhiteNoise noise(seed);
  SynthBuffer loop = SynthBuffer::Seconds(r.seconds, rate);
  const int n = loop.size();
  const int pulses = std::max(1, r.pulses);
  for (int k = 0; k < pulses; ++k) {
    const float amplitude = 1.0f - r.jitter * 0.5f * (noise.Next() + 1.0f);
    // Half a spacing in, so the loop's ends fall between pops, not on one.
    const int at = static_cast<int>((2LL * k + 1) * n / (2LL * pulses));
    loop.MixLooped(Pop(r, amplitude, noise, rate), 1.0f, at);
  }
  ShapeEngine(loop, r, true);
  AddHarmonics(loop, r);
  loop.RemoveDc();
  loop.Normalise(0.8f);
  return loop.ToClip(name);
}

// 13 pops a second: a single-cylinder four-stroke ticking over at 1560 rpm
// fires every other turn; the slow beat is the thumper's.
ClipRef GameSounds::EngineIdle() const {
  EngineLoopRecipe r;
  r.pulses = 13;
  r.popDecay = 0.016f;
  return EngineLoop("engine_idle", r, settings_.sampleRate, settings_.seed);
}

// Near the redline (9120 rpm): 76 pops a second, shorter and brighter, more
// hiss, the harmonics lower against the pops.
ClipRef GameSounds::EngineHigh() const {
  EngineLoopRecipe r;
  r.seconds = 0.5f;
  r.pulses = 38;
  r.harmonics = 0.2f;
  r.popFrequency = 220.0f;
  r.popDecay = 0.004f;
  r.noise = 0.45f;
  r.resonance = 520.0f;
  r.resonanceQ = 1.5f;
  r.brightness = 4000.0f;
  r.jitter = 0.15f;
  return EngineLoop("engine_high", r, settings_.sampleRate, settings_.seed + 1);
}

// The starter cranks (a few slow pops speeding up), then the engine catches.
ClipRef GameSounds::EngineStart() const {
  const int rate = settings_.sampleRate;
  WhiteNoise noise(settings_.seed + 2);
  EngineLoopRecipe r;
  SynthBuffer out = SynthBuffer::Seconds(1.2f, rate);
  for (float t = 0.05f; t < out.seconds() - 0.1f;) {
    const bool caught = t > 0.55f;
    const float firing = caught ? 25.0f : 6.0f + 10.0f * t;
    const float amplitude = caught ? 1.0f : 0.45f;
    out.Mix(Pop(r, amplitude, noise, rate), 1.0f, static_cast<int>(t * static_cast<float>(rate)));
    t += 1.0f / firing;
  }
  ShapeEngine(out, r, false);
  out.FadeOut(0.25f);
  out.Normalise(0.8f);
  return out.ToClip("engine_start");
}

// --- 3. tyres ------------------------------------------------------------------

// Knobbly tyres on dirt: a low roar with a slow wobble of six whole cycles
// per loop, so it joins up.
ClipRef GameSounds::TyreRoll() const {
  const int rate = settings_.sampleRate;
  WhiteNoise noise(settings_.seed + 3);
  SynthBuffer roar = Noise(noise, rate, rate);
  OnePoleFilter low(Pole::LowPass, 600.0f, static_cast<float>(rate));
  BandPassFilter body(180.0f, 0.8f, static_cast<float>(rate));
  roar.FilterLooped(low);
  roar.FilterLooped(body);
  for (int i = 0; i < roar.size(); ++i) roar[i] *= 1.0f + 0.3f * std::sin(kTwoPi * 6.0f * Seconds(i, rate));
  roar.RemoveDc();
  roar.Normalise(0.6f);
  return roar.ToClip("tyre_roll");
}

// A rear tyre sliding: hiss in the 2 kHz band and a wavering squeal.
ClipRef GameSounds::TyreSkid() const {
  const int rate = settings_.sampleRate;
  const float fs = static_cast<float>(rate);
  WhiteNoise noise(settings_.seed + 4);
  SynthBuffer out = SynthBuffer::Seconds(1.0f, rate);
  BandPassFilter hiss(2000.0f, 4.0f, fs);
  Oscillator squeal(Waveform::Sine, 900.0f, fs);
  Envelope envelope(AdsrSettings{0.04f, 0.1f, 0.8f, 0.25f}, fs);
  envelope.NoteOn();
  const int noteOff = static_cast<int>(0.75f * fs);
  for (int i = 0; i < out.size(); ++i) {
    if (i == noteOff) envelope.NoteOff();
    squeal.SetFrequency(900.0f + 40.0f * std::sin(kTwoPi * 6.0f * Seconds(i, rate)));
    out[i] = envelope.Next() * (hiss.Process(noise.Next()) * 2.0f + 0.4f * squeal.Next());
  }
  out.Normalise(0.8f);
  return out.ToClip("tyre_skid");
}

// --- 4. clicks, crash, countdown ---------------------------------------------------

// The gearbox: a bright tick over a short low thunk.
ClipRef GameSounds::GearChange() const {
  const int rate = settings_.sampleRate;
  WhiteNoise noise(settings_.seed + 5);
  SynthBuffer out = SynthBuffer::Seconds(0.1f, rate);
  SynthBuffer tick = NoiseBurst(noise, 0.0015f, 0.01f, rate);
  OnePoleFilter bright(Pole::HighPass, 3000.0f, static_cast<float>(rate));
  tick.Filter(bright);
  out.Mix(tick, 1.0f);
  out.Mix(DecayingTone(2200.0f, 2200.0f, 0.008f, 0.05f, rate), 0.4f);
  out.Mix(DecayingTone(160.0f, 160.0f, 0.025f, 0.1f, rate), 0.8f);
  out.FadeOut(0.01f);
  out.Normalise(0.7f);
  return out.ToClip("gear_change");
}

// Bike and rider hitting the ground: a falling low thud, dirt and a crunch.
ClipRef GameSounds::Crash() const {
  const int rate = settings_.sampleRate;
  WhiteNoise noise(settings_.seed + 6);
  SynthBuffer out = SynthBuffer::Seconds(1.0f, rate);
  out.Mix(DecayingTone(155.0f, 35.0f, 0.25f, 1.0f, rate), 1.0f);
  SynthBuffer dirt = NoiseBurst(noise, 0.12f, 0.8f, rate);
  OnePoleFilter muffle(Pole::LowPass, 350.0f, static_cast<float>(rate));
  dirt.Filter(muffle);
  out.Mix(dirt, 2.0f);
  SynthBuffer crunch = NoiseBurst(noise, 0.05f, 0.3f, rate);
  BandPassFilter band(1500.0f, 1.0f, static_cast<float>(rate));
  crunch.Filter(band);
  out.Mix(crunch, 0.8f);
  out.FadeOut(0.05f);
  out.Normalise(0.9f);
  return out.ToClip("crash");
}

namespace {

// A soft-edged square tone: the countdown's beeps.
SynthBuffer Beep(float frequency, float gate, float seconds, int rate) {
  const float fs = static_cast<float>(rate);
  SynthBuffer out = SynthBuffer::Seconds(seconds, rate);
  Oscillator tone(Waveform::Square, frequency, fs);
  Oscillator octave(Waveform::Sine, 2.0f * frequency, fs);
  OnePoleFilter soften(Pole::LowPass, 3000.0f, fs);
  Envelope envelope(AdsrSettings{0.005f, 0.03f, 0.6f, 0.04f}, fs);
  envelope.NoteOn();
  const int noteOff = static_cast<int>(gate * fs);
  for (int i = 0; i < out.size(); ++i) {
    if (i == noteOff) envelope.NoteOff();
    out[i] = envelope.Next() * soften.Process(0.7f * tone.Next() + 0.3f * octave.Next());
  }
  out.Normalise(0.7f);
  return out;
}

}  // namespace

ClipRef GameSounds::CountdownBeep() const {
  return Beep(880.0f, 0.14f, 0.2f, settings_.sampleRate).ToClip("countdown_beep");
}

ClipRef GameSounds::CountdownGo() const {
  return Beep(1320.0f, 0.5f, 0.6f, settings_.sampleRate).ToClip("countdown_go");
}

// --- 5. thunder ------------------------------------------------------------------

// A crack, then a long rumble whose loudness rolls with slow noise.
ClipRef GameSounds::Thunder(int variant) const {
  const int rate = settings_.sampleRate;
  const float fs = static_cast<float>(rate);
  WhiteNoise noise(settings_.seed + 100u + static_cast<std::uint32_t>(variant) * 7919u);
  SynthBuffer out = SynthBuffer::Seconds(4.0f, rate);
  SynthBuffer crack = NoiseBurst(noise, 0.06f, 0.4f, rate);
  BandPassFilter crackBand(2500.0f, 0.7f, fs);
  crack.Filter(crackBand);
  out.Mix(crack, 0.6f, static_cast<int>(0.02f * fs));

  SynthBuffer rumble = Noise(noise, out.size(), rate);
  OnePoleFilter low1(Pole::LowPass, 150.0f, fs), low2(Pole::LowPass, 150.0f, fs);
  rumble.Filter(low1);
  rumble.Filter(low2);
  SynthBuffer roll = Noise(noise, out.size(), rate);
  OnePoleFilter slow1(Pole::LowPass, 2.0f, fs), slow2(Pole::LowPass, 2.0f, fs);
  roll.Filter(slow1);
  roll.Filter(slow2);
  roll.Normalise(1.0f);
  for (int i = 0; i < rumble.size(); ++i) {
    const float t = Seconds(i, rate);
    const float shape = t < 0.15f ? t / 0.15f : std::exp(-(t - 0.15f) / 1.2f);
    rumble[i] *= shape * (0.3f + 0.7f * std::fabs(roll[i]));
  }
  rumble.Normalise(1.0f);
  out.Mix(rumble, 1.0f);
  out.FadeOut(0.3f);
  out.Normalise(0.9f);
  return out.ToClip("thunder" + std::to_string(variant + 1));
}

// --- 6. the set --------------------------------------------------------------------

GameSoundSet GameSounds::BuildAll() const {
  GameSoundSet set;
  set.engineIdle = EngineIdle();
  set.engineHigh = EngineHigh();
  set.engineStart = EngineStart();
  set.tyreRoll = TyreRoll();
  set.tyreSkid = TyreSkid();
  set.gearChange = GearChange();
  set.crash = Crash();
  set.countdownBeep = CountdownBeep();
  set.countdownGo = CountdownGo();
  set.thunder = {Thunder(0), Thunder(1)};
  return set;
}

const GameSoundSet& GameSounds::Shared() {
  static const GameSoundSet set = GameSounds().BuildAll();
  return set;
}

bool GameSounds::WriteAll(const std::string& dir) const {
  const GameSoundSet s = BuildAll();
  std::vector<ClipRef> all = {s.engineIdle, s.engineHigh, s.engineStart,   s.tyreRoll,   s.tyreSkid,
                              s.gearChange, s.crash,      s.countdownBeep, s.countdownGo};
  all.insert(all.end(), s.thunder.begin(), s.thunder.end());
  bool ok = true;
  for (const ClipRef& clip : all) ok = WriteWav(dir + "/" + clip->name() + ".wav", *clip) && ok;
  return ok;
}

}  // namespace moto
