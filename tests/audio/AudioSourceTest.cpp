// Playback states of sound sources, run both with an output device (OpenAL's
// null driver) and headless: the state must be the same either way.
#include <gtest/gtest.h>

#include "AudioWorld.h"

namespace moto::test {
namespace {

class AudioSourceStates : public ::testing::TestWithParam<bool> {
 protected:
  AudioWorld world{GetParam()};
  ClipRef second = Tone(1.0f);
  ClipRef half = Tone(0.5f);
};

INSTANTIATE_TEST_SUITE_P(DeviceOrHeadless, AudioSourceStates, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NullDevice" : "Headless"; });

TEST_P(AudioSourceStates, ClipPlaysInRealTimeAndEndsWithTheClip) {
  AudioSource& s = world.Source("bike", second);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // Game time paused or sped up: the sound still runs in real time.
  world.engine.time().timeScale = 0.0f;
  world.Frames(1);
  EXPECT_FLOAT_EQ(s.time(), kFrame);
  world.engine.time().timeScale = 1.2f;
  world.Frames(62);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 63 * kFrame);
  world.Frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_TRUE(world.audio.mix().empty());
  EXPECT_EQ(world.audio.deviceOpen(), GetParam());
}

TEST_P(AudioSourceStates, LoopWrapsAndPlaysOn) {
  AudioSource& s = world.Source("engine", second);
  s.loop = true;
  s.Play();
  world.Frames(96);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.5f);
  // Playing again restarts from the top.
  s.Play();
  world.Frames(1);
  EXPECT_FLOAT_EQ(s.time(), kFrame);
}

TEST_P(AudioSourceStates, PauseHoldsStopRewinds) {
  AudioSource& s = world.Source("music", second);
  s.Play();
  world.Frames(16);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  world.Frames(16);
  EXPECT_FLOAT_EQ(s.time(), 0.25f);
  ASSERT_EQ(world.audio.mix().size(), 1u);
  EXPECT_TRUE(world.audio.mix()[0].held);
  s.UnPause();
  world.Frames(16);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.5f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  s.Pause();  // nothing to pause
  EXPECT_FALSE(s.isPaused());
}

TEST_P(AudioSourceStates, OneShotsOverlapAndEndOnTheirOwn) {
  AudioSource& s = world.Source("bike", second);
  s.volume = 0.8f;
  s.PlayOneShot(half, 0.5f);
  world.Frames(16);
  s.PlayOneShot(half);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(s.mainVoice());  // the source's own clip is not started
  world.Frames(1);
  ASSERT_EQ(world.audio.mix().size(), 2u);
  EXPECT_FLOAT_EQ(world.audio.mix()[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(world.audio.mix()[1].gain, 0.8f);
  world.Frames(15);  // the first, 0.5 s long, has played out
  EXPECT_EQ(s.oneShots().size(), 1u);
  EXPECT_TRUE(s.isPlaying());
  world.Frames(16);
  EXPECT_FALSE(s.isPlaying());
  // Stop silences one-shots too.
  s.PlayOneShot(half);
  s.Play();
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.oneShots().empty());
}

TEST_P(AudioSourceStates, DisabledOrInactiveSourcesStopAndCannotStart) {
  LogLines log;
  AudioSource& s = world.Source("menuMusic", second);
  s.loop = true;
  s.playOnAwake = true;
  s.Play();
  s.PlayOneShot(half);
  world.Frames(8);
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  s.PlayOneShot(half);
  world.Frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(world.audio.mix().empty());
  EXPECT_EQ(log.Count("disabled or inactive"), 1);  // said once, not every call
  // Enabling again plays the clip from its start (play on awake).
  s.SetEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.gameObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  // A destroyed source falls silent and is forgotten.
  world.engine.Destroy(s.gameObject());
  world.Frames(2);
  EXPECT_TRUE(world.audio.mix().empty());
}

TEST_P(AudioSourceStates, ANewClipStopsTheOldOne) {
  AudioSource& s = world.Source("bike", second);
  s.Play();
  world.Frames(4);
  s.clip = half;
  world.Frames(1);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  world.Frames(32);
  EXPECT_FALSE(s.isPlaying());  // the half-second clip is over
}

// Pitch is playback speed: a quarter second of real time moves the clip on
// by pitch x 0.25 s, within -3..3; backwards from the end when negative.
struct PitchCase {
  float pitch;
  float timeAfterQuarter;
  const char* why;
};

TEST_P(AudioSourceStates, PitchSetsPlaybackSpeed) {
  const PitchCase cases[] = {
      {1.0f, 0.25f, "the clip's own speed"},
      {0.5f, 0.125f, "an octave down runs at half speed"},
      {2.0f, 0.5f, "an octave up runs twice as fast"},
      {5.0f, 0.75f, "held at the top of the range, 3"},
      {0.0f, 0.0f, "pitch 0 holds the sound"},
      {-1.0f, 0.75f, "negative pitch plays backwards from the end"},
      {-5.0f, 0.25f, "held at the bottom of the range, -3"},
      {std::nanf(""), 0.0f, "a broken value holds the sound"},
  };
  for (const PitchCase& c : cases) {
    AudioSource& s = world.Source("pitch", second);
    s.pitch = c.pitch;
    s.Play();
    world.Frames(16);
    EXPECT_FLOAT_EQ(s.time(), c.timeAfterQuarter) << c.why;
    EXPECT_TRUE(s.isPlaying()) << c.why;
    s.Stop();
  }
  // At pitch 2 a one-second clip is over after half a second.
  AudioSource& fast = world.Source("fast", second);
  fast.pitch = 2.0f;
  fast.Play();
  world.Frames(31);
  EXPECT_TRUE(fast.isPlaying());
  world.Frames(1);
  EXPECT_FALSE(fast.isPlaying());
  // Turned backwards half way (the wheelspin sound's pitch falling through
  // zero), the clip runs back to its start and ends there.
  LogLines log;
  fast.pitch = 1.0f;
  fast.Play();
  world.Frames(32);
  fast.pitch = -2.0f;
  world.Frames(16);
  EXPECT_TRUE(fast.isPlaying());
  EXPECT_FLOAT_EQ(fast.time(), 0.0f);
  world.Frames(1);
  EXPECT_FALSE(fast.isPlaying());
  EXPECT_EQ(log.Count("OpenAL error"), 0);
}

}  // namespace
}  // namespace moto::test
