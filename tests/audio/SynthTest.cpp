// The synthesis kit and the game's generated clips: pitch of oscillators,
// envelope shape, filter responses, loops without a seam, no clipping, the
// same clips on every run, and the WAV writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioWorld.h"
#include "platform/audio/SynthBandPass.h"
#include "platform/audio/SynthBuffer.h"
#include "platform/audio/SynthEnvelope.h"
#include "platform/audio/SynthNoise.h"
#include "platform/audio/SynthOnePole.h"
#include "platform/audio/SynthOscillator.h"
#include "platform/audio/WavWriter.h"
#include "sounds/GameSounds.h"

namespace moto::test {
namespace {

int RisingZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
  return n;
}

TEST(SynthOscillator, EveryWaveformHasItsFrequencyAndStaysInRange) {
  const struct {
    Waveform shape;
    float frequency;
    int rate;
  } cases[] = {
      {Waveform::Sine, 440.0f, 44100},     {Waveform::Square, 440.0f, 44100}, {Waveform::Saw, 440.0f, 44100},
      {Waveform::Triangle, 440.0f, 44100}, {Waveform::Square, 97.0f, 8000},   {Waveform::Saw, 1234.0f, 22050},
  };
  for (const auto& c : cases) {
    Oscillator osc(c.shape, c.frequency, static_cast<float>(c.rate));
    std::vector<float> s(static_cast<std::size_t>(c.rate));  // one second
    for (float& v : s) v = osc.Next();
    EXPECT_NEAR(RisingZeroCrossings(s), c.frequency, 1.0f) << int(c.shape) << " at " << c.frequency;
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_LE(std::max(-*lo, *hi), 1.0001f);
    EXPECT_GE(*hi, 0.85f);  // band-limiting rounds the corners a little
  }
}

TEST(SynthEnvelope, LinearAttackDecaySustainRelease) {
  // At 1000 samples a second a sample is a millisecond.
  Envelope env(AdsrSettings{0.1f, 0.1f, 0.5f, 0.2f}, 1000.0f);
  env.NoteOn();
  std::vector<float> level;
  for (int i = 0; i < 300; ++i) level.push_back(env.Next());
  env.NoteOff();
  for (int i = 0; i < 300; ++i) level.push_back(env.Next());
  EXPECT_EQ(level[0], 0.0f);
  EXPECT_NEAR(level[50], 0.5f, 0.01f);    // half way up
  EXPECT_NEAR(level[100], 1.0f, 0.01f);   // the peak
  EXPECT_NEAR(level[150], 0.75f, 0.01f);  // half way down to sustain
  EXPECT_NEAR(level[250], 0.5f, 1e-6f);   // holding
  EXPECT_NEAR(level[400], 0.25f, 0.01f);  // half released
  EXPECT_EQ(level[520], 0.0f);
  EXPECT_FALSE(env.active());
  const auto peak = std::max_element(level.begin(), level.end());
  EXPECT_TRUE(std::is_sorted(level.begin(), peak));
  EXPECT_TRUE(std::is_sorted(level.rbegin(), std::make_reverse_iterator(peak)));  // never rises after it
}

// Steady-state gain of a filter for a sine, as an RMS ratio.
template <class F>
float GainAt(F filter, float frequency, float rate) {
  Oscillator osc(Waveform::Sine, frequency, rate);
  for (int i = 0; i < 4000; ++i) filter.Process(osc.Next());  // settle
  double in = 0.0, out = 0.0;
  for (int i = 0; i < 8000; ++i) {
    const float x = osc.Next();
    const float y = filter.Process(x);
    in += x * x;
    out += y * y;
  }
  return static_cast<float>(std::sqrt(out / in));
}

TEST(SynthFilters, PassTheirBandAndCutTheRest) {
  const float fs = 22050.0f;
  using M = OnePoleFilter::Mode;
  EXPECT_GT(GainAt(OnePoleFilter(M::LowPass, 500.0f, fs), 50.0f, fs), 0.95f);
  EXPECT_NEAR(GainAt(OnePoleFilter(M::LowPass, 500.0f, fs), 500.0f, fs), 0.707f, 0.05f);  // -3 dB
  EXPECT_LT(GainAt(OnePoleFilter(M::LowPass, 500.0f, fs), 5000.0f, fs), 0.15f);
  EXPECT_LT(GainAt(OnePoleFilter(M::HighPass, 500.0f, fs), 50.0f, fs), 0.15f);
  EXPECT_GT(GainAt(OnePoleFilter(M::HighPass, 500.0f, fs), 5000.0f, fs), 0.9f);
  EXPECT_NEAR(GainAt(BandPassFilter(1000.0f, 5.0f, fs), 1000.0f, fs), 1.0f, 0.03f);
  EXPECT_LT(GainAt(BandPassFilter(1000.0f, 5.0f, fs), 250.0f, fs), 0.1f);
  EXPECT_LT(GainAt(BandPassFilter(1000.0f, 5.0f, fs), 4000.0f, fs), 0.1f);
}

// How far the step from the last sample to the first stands out from the
// steps inside the clip: <= 1 when it is no larger than 99 % of them, as in
// a loop that joins like any other pair of samples.
float SeamRatio(const AudioClip& clip) {
  const auto& s = clip.data();
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), p99, steps.end());
  return std::fabs(s.front() - s.back()) / *p99;
}

TEST(GameSounds, LoopsJoinWithoutASeam) {
  const GameSoundSet set = GameSounds().BuildAll();
  for (const ClipRef& loop : {set.engineIdle, set.engineHigh, set.tyreRoll}) {
    EXPECT_LE(SeamRatio(*loop), 1.0f) << loop->name();
  }
  // The measure catches a loop made the naive way: a tone cut after 100.25
  // cycles ends a quarter cycle away from where it starts.
  SynthBuffer naive(22050, 22050);
  Oscillator tone(Waveform::Sine, 100.25f, 22050.0f);
  for (float& s : naive.samples()) s = 0.8f * tone.Next();
  EXPECT_GT(SeamRatio(*naive.ToClip("naive")), 10.0f);
}

TEST(GameSounds, EveryClipIsAudibleUnclippedAndRepeatable) {
  const GameSoundSet a = GameSounds().BuildAll();
  const GameSoundSet b = GameSounds().BuildAll();
  std::vector<std::pair<ClipRef, ClipRef>> pairs = {
      {a.engineIdle, b.engineIdle}, {a.engineHigh, b.engineHigh},       {a.engineStart, b.engineStart},
      {a.tyreRoll, b.tyreRoll},     {a.tyreSkid, b.tyreSkid},           {a.gearChange, b.gearChange},
      {a.crash, b.crash},           {a.countdownBeep, b.countdownBeep}, {a.countdownGo, b.countdownGo},
      {a.thunder[0], b.thunder[0]}, {a.thunder[1], b.thunder[1]},
  };
  for (const auto& [clip, again] : pairs) {
    ASSERT_TRUE(clip) << "a recipe made a bad clip";
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_GT(clip->length(), 0.05f) << clip->name();
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.95f) << clip->name() << " would clip";
    EXPECT_GE(peak, 0.5f) << clip->name() << " is too quiet";
    EXPECT_EQ(clip->data(), again->data()) << clip->name() << " differs between runs";
  }
  EXPECT_NE(a.thunder[0]->data(), a.thunder[1]->data());
  EXPECT_FLOAT_EQ(a.engineIdle->length(), 1.0f);
  EXPECT_FLOAT_EQ(a.engineHigh->length(), 0.5f);
}

TEST(AudioClip, RefusesImpossibleLayouts) {
  LogLines log;
  EXPECT_FALSE(AudioClip::Create("x", 3, 22050, {0, 0, 0}));
  EXPECT_FALSE(AudioClip::Create("x", 1, 0, {0}));
  EXPECT_FALSE(AudioClip::Create("x", 2, 22050, {0, 0, 0}));
  EXPECT_EQ(log.lines.size(), 3u);
  ClipRef ok = AudioClip::Create("x", 2, 8000, {std::nanf(""), 1.0f, 0.5f, -0.5f});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->samples(), 2);
  EXPECT_EQ(ok->data()[0], 0.0f);
  EXPECT_FLOAT_EQ(ok->length(), 2.0f / 8000.0f);
}

std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

TEST(WavWriter, WritesCanonicalPcm) {
  ClipRef clip = AudioClip::Create("w", 2, 8000, {1.5f, -1.0f, 0.0f, 0.5f});
  const std::string wav = EncodeWav(*clip);
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(wav, 22, 2), 2u);     // channels
  EXPECT_EQ(Le(wav, 24, 4), 8000u);  // sample rate
  EXPECT_EQ(Le(wav, 34, 2), 16u);    // bits
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Le(wav, 44, 2), 32767u);  // 1.5 clamps to full scale
  EXPECT_EQ(static_cast<std::int16_t>(Le(wav, 46, 2)), -32767);
  EXPECT_EQ(static_cast<std::int16_t>(Le(wav, 50, 2)), 16384);  // 0.5 rounds up
  LogLines log;
  EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", *clip));
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace moto::test
