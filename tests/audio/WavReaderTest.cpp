// The shipped clips are read back sample for sample, bad files fail with a
// reason rather than a crash, and the countdown speaks (or beeps when its
// clips are gone).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/WavReader.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Assets.h"
#include "sounds/GameSounds.h"
#include "sounds/RaceJingles.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

TEST(WavReader, ReadsBackWhatTheWriterWrote) {
  for (int channels : {1, 2}) {
    std::vector<float> samples;
    // Samples are interleaved, 200 for each channel. The 0.9 keeps them inside full scale, so the
    // writer's clamping cannot alter them.
    for (int i = 0; i < 200 * channels; ++i) samples.push_back(std::sin(0.05f * float(i)) * 0.9f);
    const auto clip = AudioClip::Create("tone", channels, 22050, samples);
    const ClipRef back = DecodeWav("tone", EncodeWav(*clip));
    ASSERT_TRUE(back) << channels;
    EXPECT_EQ(back->channels(), channels);
    EXPECT_EQ(back->frequency(), 22050);
    // The sizes must match before the loop below indexes both lists. Its tolerance of 1/16000 is
    // about two 16-bit steps, which leaves room for rounding.
    ASSERT_EQ(back->data().size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      EXPECT_NEAR(back->data()[i], samples[i], 1.0f / 16000.0f);
  }
}

// Each case damages one good file: a 44-byte header and 100 samples of two bytes, 244 bytes in
// all.
TEST(WavReader, DamagedFilesFailWithAReason) {
  const auto clip = AudioClip::Create("tone", 1, 8000, std::vector<float>(100, 0.5f));
  const std::string good = EncodeWav(*clip);
  std::string eightBit = good;
  eightBit[34] = 8;  // bits per sample
  std::string longData = good;
  // The data size is stored little-endian in bytes 40 to 43, so a 1 in byte 42 adds 65536 and the
  // chunk claims 65736 bytes instead of 200.
  longData[42] = 1;  // the data chunk claims 64 KiB more than the file holds
  // The cuts are chosen by offset: 30 bytes end inside the format chunk, and 36 end just after it,
  // before the data chunk begins.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},       {"not RIFF", "RIFX" + good.substr(4)}, {"cut in the header", good.substr(0, 30)},
      {"8-bit", eightBit}, {"chunk past the end", longData},      {"no data chunk", good.substr(0, 36)},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a reason left by the previous one cannot pass for this one.
    std::string error;
    EXPECT_FALSE(DecodeWav("x", c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(CountdownVoice, TheShippedClipsSpeakAndAMissingOneFallsBackToBeeps) {
  const CountdownVoice spoken = LoadCountdownVoice(AssetPath("sounds"));
  ASSERT_TRUE(spoken.spoken);
  for (const ClipRef& c : {spoken.three, spoken.two, spoken.one, spoken.go}) {
    ASSERT_TRUE(c);
    EXPECT_GT(c->length(), 0.15f) << c->name();
    EXPECT_LT(c->length(), 0.9f) << c->name() << ": a count fits its second";
    float peak = 0.0f;
    for (float s : c->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.5f) << c->name();
    EXPECT_LT(peak, 0.99f) << c->name() << " clips";
  }
  // An empty directory lacks all four clips, so the voice must report that it is not spoken and
  // hand out the generated beeps.
  TempDir empty;
  const CountdownVoice beeps = LoadCountdownVoice(empty.path());
  EXPECT_FALSE(beeps.spoken);
  EXPECT_EQ(beeps.three, GameSounds::Shared().countdownBeep);
  EXPECT_EQ(beeps.go, GameSounds::Shared().countdownGo);
}

TEST(RaceMusic, LoopsAtAPeakBelowClipping) {
  for (const ClipRef& c : {FinishMusic(), FailMusic()}) {
    float peak = 0.0f;
    for (float s : c->data()) peak = std::max(peak, std::fabs(s));
    // Checked from both sides: a peak outside 0.69 to 0.71 fails, whether too loud or too quiet.
    EXPECT_NEAR(peak, 0.7f, 0.01f) << c->name();
    EXPECT_NEAR(c->length(), 8.0f, 0.01f) << c->name();
    EXPECT_LT(std::fabs(c->data().back()), 0.01f) << c->name() << " ends quiet, so the loop does not click";
  }
}

}  // namespace
}  // namespace moto::test
