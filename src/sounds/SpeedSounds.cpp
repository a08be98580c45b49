// Recipes of the wind and the tyres on each ground. Loops join because
// every filter runs over the ring of the loop and every wobble has whole
// cycles in it.
#include "sounds/SpeedSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthBandPass.h"
#include "platform/audio/SynthBuffer.h"
#include "platform/audio/SynthNoise.h"
#include "platform/audio/SynthOnePole.h"
#include "platform/audio/WavWriter.h"

namespace moto {

namespace {

constexpr float kTwoPi = 6.2831853f;
using Pole = OnePoleFilter::Mode;

SynthBuffer Noise(WhiteNoise& noise, float seconds, int rate) {
  SynthBuffer out = SynthBuffer::Seconds(seconds, rate);
  for (float& s : out.samples()) s = noise.Next();
  return out;
}

// Loudness swelling `cycles` whole times over the loop, by `depth` (0..1).
void Wobble(SynthBuffer& b, float cycles, float depth, float phase = 0.0f) {
  const float n = static_cast<float>(b.size());
  for (int i = 0; i < b.size(); ++i) b[i] *= 1.0f + depth * std::sin(kTwoPi * cycles * float(i) / n + phase);
}

// `count` short band-passed ticks scattered round the loop: grit and stones
// under the tread.
void Ticks(SynthBuffer& b, WhiteNoise& noise, int count, float centre, float decay, float gain) {
  const int rate = b.sampleRate();
  const float fs = static_cast<float>(rate);
  SynthBuffer tick = SynthBuffer::Seconds(6.0f * decay, rate);
  for (int k = 0; k < count; ++k) {
    BandPassFilter band(centre * (0.8f + 0.2f * (noise.Next() + 1.0f)), 2.0f, fs);
    for (int i = 0; i < tick.size(); ++i)
      tick[i] = band.Process(noise.Next() * std::exp(-float(i) / (decay * fs)));
    const float at = 0.5f * (noise.Next() + 1.0f) * float(b.size() - 1);
    b.MixLooped(tick, gain * (0.5f + 0.25f * (noise.Next() + 1.0f)), static_cast<int>(at));
  }
}

}  // namespace

SpeedSounds::SpeedSounds(int sampleRate, std::uint32_t seed)
    : rate_(std::max(8000, sampleRate)), seed_(seed) {}

// Air rushing past a helmet: broad noise around 500 Hz with a breathy top,
// in slow gusts (three per two-second loop).
ClipRef SpeedSounds::Wind() const {
  const float fs = static_cast<float>(rate_);
  WhiteNoise noise(seed_);
  SynthBuffer body = Noise(noise, 2.0f, rate_);
  SynthBuffer air = body;
  BandPassFilter rush(500.0f, 0.6f, fs);
  OnePoleFilter dull(Pole::LowPass, 1500.0f, fs);
  body.FilterLooped(rush);
  body.FilterLooped(dull);
  BandPassFilter breath(2400.0f, 1.2f, fs);
  air.FilterLooped(breath);
  body.Mix(air, 0.25f);
  Wobble(body, 3.0f, 0.3f);
  Wobble(body, 7.0f, 0.1f, 1.1f);
  body.RemoveDc();
  body.Normalise(0.7f);
  return body.ToClip("wind");
}

// Knobblies on packed dirt: a low roar and a steady crunch of grit.
ClipRef SpeedSounds::TyreDirt() const {
  const float fs = static_cast<float>(rate_);
  WhiteNoise noise(seed_ + 1);
  SynthBuffer roar = Noise(noise, 1.0f, rate_);
  OnePoleFilter low(Pole::LowPass, 600.0f, fs);
  BandPassFilter body(180.0f, 0.8f, fs);
  roar.FilterLooped(low);
  roar.FilterLooped(body);
  roar.Normalise(0.5f);
  Wobble(roar, 6.0f, 0.3f);
  Ticks(roar, noise, 140, 1400.0f, 0.0015f, 0.5f);
  roar.RemoveDc();
  roar.Normalise(0.6f);
  return roar.ToClip("tyre_dirt");
}

// Through grass: a soft, muffled swish, no grit, blades brushing the fork.
ClipRef SpeedSounds::TyreGrass() const {
  const float fs = static_cast<float>(rate_);
  WhiteNoise noise(seed_ + 2);
  SynthBuffer swish = Noise(noise, 1.0f, rate_);
  SynthBuffer brush = swish;
  OnePoleFilter low1(Pole::LowPass, 300.0f, fs), low2(Pole::LowPass, 300.0f, fs);
  swish.FilterLooped(low1);
  swish.FilterLooped(low2);
  swish.Normalise(0.5f);
  BandPassFilter blades(1800.0f, 1.0f, fs);
  brush.FilterLooped(blades);
  brush.Normalise(0.03f);
  Wobble(brush, 9.0f, 0.6f);
  swish.Mix(brush);
  Wobble(swish, 4.0f, 0.2f);
  swish.RemoveDc();
  swish.Normalise(0.5f);
  return swish.ToClip("tyre_grass");
}

// On rock: a hard, hollow rumble and a rattle of stones, brighter than dirt.
ClipRef SpeedSounds::TyreRock() const {
  const float fs = static_cast<float>(rate_);
  WhiteNoise noise(seed_ + 3);
  SynthBuffer rumble = Noise(noise, 1.0f, rate_);
  BandPassFilter hollow(320.0f, 2.5f, fs);
  OnePoleFilter low(Pole::LowPass, 1200.0f, fs);
  rumble.FilterLooped(hollow);
  rumble.FilterLooped(low);
  rumble.Normalise(0.4f);
  Ticks(rumble, noise, 160, 2600.0f, 0.0025f, 0.7f);
  Ticks(rumble, noise, 40, 700.0f, 0.006f, 0.5f);
  rumble.RemoveDc();
  rumble.Normalise(0.7f);
  return rumble.ToClip("tyre_rock");
}

// Ploughing soft sand: a dull, breathy hiss of grains thrown off the tread
// over a soft low push, no stones: smooth where dirt crunches.
ClipRef SpeedSounds::TyreSand() const {
  const float fs = static_cast<float>(rate_);
  WhiteNoise noise(seed_ + 4);
  SynthBuffer push = Noise(noise, 1.0f, rate_);
  SynthBuffer hiss = push;
  OnePoleFilter low1(Pole::LowPass, 220.0f, fs), low2(Pole::LowPass, 220.0f, fs);
  push.FilterLooped(low1);
  push.FilterLooped(low2);
  push.Normalise(0.5f);
  BandPassFilter spray(2400.0f, 0.7f, fs);
  OnePoleFilter soft(Pole::LowPass, 5000.0f, fs);
  hiss.FilterLooped(spray);
  hiss.FilterLooped(soft);
  hiss.Normalise(0.12f);
  Wobble(hiss, 5.0f, 0.45f, 0.7f);
  push.Mix(hiss);
  Wobble(push, 3.0f, 0.15f);
  push.RemoveDc();
  push.Normalise(0.55f);
  return push.ToClip("tyre_sand");
}

// Through mud: a heavy, wet churn, low and muffled, with the slurp of the
// tread pulling out of the ground now and then.
ClipRef SpeedSounds::TyreMud() const {
  const float fs = static_cast<float>(rate_);
  WhiteNoise noise(seed_ + 5);
  SynthBuffer churn = Noise(noise, 1.0f, rate_);
  OnePoleFilter low1(Pole::LowPass, 160.0f, fs), low2(Pole::LowPass, 160.0f, fs);
  BandPassFilter body(90.0f, 0.9f, fs);
  churn.FilterLooped(low1);
  churn.FilterLooped(low2);
  churn.FilterLooped(body);
  churn.Normalise(0.5f);
  Wobble(churn, 4.0f, 0.35f);
  // Slurps: short, low, rounded pops, far fewer and duller than the dirt's grit.
  Ticks(churn, noise, 24, 380.0f, 0.012f, 0.45f);
  churn.RemoveDc();
  churn.Normalise(0.6f);
  return churn.ToClip("tyre_mud");
}

SpeedSoundSet SpeedSounds::BuildAll() const {
  return {Wind(), TyreDirt(), TyreGrass(), TyreRock(), TyreSand(), TyreMud()};
}

const SpeedSoundSet& SpeedSounds::Shared() {
  static const SpeedSoundSet set = SpeedSounds().BuildAll();
  return set;
}

bool SpeedSounds::WriteAll(const std::string& dir) const {
  const SpeedSoundSet s = BuildAll();
  bool ok = true;
  for (const ClipRef& clip : {s.wind, s.tyreDirt, s.tyreGrass, s.tyreRock, s.tyreSand, s.tyreMud})
    ok = WriteWav(dir + "/" + clip->name() + ".wav", *clip) && ok;
  return ok;
}

}  // namespace moto
