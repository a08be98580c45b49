// What is heard: distance roll-off, the 2D/3D blend, the listener on the
// camera, the master volume, and the output device (OpenAL's null driver, a
// missing device, hostile values, running out of OpenAL sources).
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "common/Rotation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSpatial.h"
#include "platform/core/Transform.h"

namespace moto::test {
namespace {

// One row of the roll-off table: three distances in metres, the gain they must give, and the text
// printed when the row fails.
struct RollOffCase {
  float distance, minDistance, maxDistance, gain;
  const char* why;
};

// The rows follow one rule: gain is the minimum distance divided by the distance, once the
// distance is held between minimum and maximum. So 1.5 m heard from 15 m gives 1.5 / 15 = 0.1, and
// 1000 m counts as 500 m. With minimum 4 and maximum 2 the maximum becomes 4, the distance of 3 is
// raised to 4, and 4 / 4 = 1.
TEST(AudioSpatial, LogarithmicRollOff) {
  const RollOffCase cases[] = {
      {0.5f, 1.0f, 500.0f, 1.0f, "inside the minimum distance: full volume"},
      {2.0f, 1.0f, 500.0f, 0.5f, "each doubling halves it"},
      {8.0f, 1.0f, 500.0f, 0.125f, "three doublings: an eighth"},
      {15.0f, 1.5f, 500.0f, 0.1f, "the bike's high loop (minimum 1.5 m) at 15 m"},
      {1000.0f, 1.0f, 500.0f, 1.0f / 500.0f, "held at the maximum distance"},
      {3.0f, -2.0f, 500.0f, 0.01f / 3.0f, "a negative minimum counts as 1 cm"},
      {3.0f, 4.0f, 2.0f, 1.0f, "a maximum below the minimum is the minimum"},
  };
  for (const RollOffCase& c : cases)
    EXPECT_NEAR(DistanceAttenuation(c.distance, c.minDistance, c.maxDistance), c.gain, 1e-6f) << c.why;
}

// The first setting is the blend b, from 0 (flat) to 1 (placed). Gain is (1 - b) + b x roll-off,
// and spread is 1 - b. At 4 m with a minimum of 1 m the roll-off is 0.25, so b = 0.5 gives 0.5 +
// 0.125 = 0.625.
TEST(AudioSpatial, BlendWeighsFlatAndPlacedSound) {
  const ListenerPose ears;  // at the origin, facing +z
  const Vec3 right4m{4.0f, 0.0f, 0.0f};
  SpatialMix flat = Spatialise(ears, right4m, SpatialSettings{0.0f, 1.0f, 500.0f});
  EXPECT_FLOAT_EQ(flat.gain, 1.0f);
  EXPECT_FLOAT_EQ(flat.spread, 1.0f);
  // A flat sound carries no direction at all, even though its source stands 4 m to the right.
  EXPECT_EQ(flat.direction, Vec3(0.0f));
  SpatialMix placed = Spatialise(ears, right4m, SpatialSettings{1.0f, 1.0f, 500.0f});
  EXPECT_FLOAT_EQ(placed.gain, 0.25f);
  EXPECT_FLOAT_EQ(placed.spread, 0.0f);
  EXPECT_NEAR(placed.direction.x, 1.0f, 1e-6f);
  SpatialMix half = Spatialise(ears, right4m, SpatialSettings{0.5f, 1.0f, 500.0f});
  EXPECT_FLOAT_EQ(half.gain, 0.5f + 0.5f * 0.25f);
  EXPECT_FLOAT_EQ(half.spread, 0.5f);
  // A source exactly at the listener has no direction, and no NaN.
  SpatialMix here = Spatialise(ears, Vec3(0.0f), SpatialSettings{1.0f, 1.0f, 500.0f});
  EXPECT_EQ(here.direction, Vec3(0.0f));
  EXPECT_FLOAT_EQ(here.gain, 1.0f);
}

// Directions in the mix are relative to the listener, not the world, so moving or turning the
// camera changes them while the bike stands still. Each check follows a frame, because the frame
// brings the mix up to date.
TEST(AudioMix, ListenerFollowsTheCameraObject) {
  AudioWorld world(true);
  GameObject& camera = world.engine.CreateObject("MovingCamera");
  camera.AddComponent<AudioListener>();
  AudioSource& bike = world.Source("bike", Tone(1.0f));
  bike.spatialBlend = 1.0f;
  bike.loop = true;
  bike.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  bike.Play();
  world.Frames(1);
  // Asserted rather than expected: with no voice in the mix, the reads of element 0 below would
  // run past its end.
  ASSERT_EQ(world.audio.mix().size(), 1u);
  EXPECT_NEAR(world.audio.mix()[0].direction.x, 1.0f, 1e-5f);  // to the right
  EXPECT_NEAR(world.audio.mix()[0].gain, 0.1f, 1e-6f);
  // Turn the camera round and bring it close: the bike is now on the left, loud.
  camera.transform().SetPosition(Vec3(9.0f, 0.0f, 0.0f));
  // Half a turn about the y axis swaps left and right. The camera is now 1 m from the bike, so the
  // gain rises from 1 / 10 to 1.
  camera.transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));
  world.Frames(1);
  EXPECT_NEAR(world.audio.mix()[0].direction.x, -1.0f, 1e-5f);
  EXPECT_NEAR(world.audio.mix()[0].gain, 1.0f, 1e-6f);
  // A second, disabled listener (the mini-map camera) changes nothing.
  world.engine.CreateObject("MiniMap").AddComponent<AudioListener>().SetEnabled(false);
  world.Frames(1);
  EXPECT_EQ(world.audio.listenerPose().position, Vec3(9.0f, 0.0f, 0.0f));
}

// The game's make-up gain lifts quiet voices and leaves a voice at full
// gain there; the player's volume still mutes it all.
TEST(AudioMix, MixGainLiftsQuietVoicesUpToFullGain) {
  // No device is needed here: the gains are read from the computed mix, which a headless run fills
  // too.
  AudioWorld world(false);
  AudioSource& music = world.Source("music", Tone(1.0f));
  music.volume = 0.3f;
  music.Play();
  AudioSource& voice = world.Source("voice", Tone(0.5f));
  voice.volume = 0.8f;
  voice.Play();
  const struct {
    // Expected gains of the two voices in the order they were started: music is the first source,
    // oneShot the second, which is started with Play like the first.
    float gain, music, oneShot;
    const char* why;
  } cases[] = {
      {1.0f, 0.3f, 0.8f, "as mixed"},
      {2.0f, 0.6f, 1.0f, "twice: the loud voice stops at 1"},
      {9.0f, 1.0f, 1.0f, "held to 4 at most, each voice to 1"},
      {-1.0f, 0.0f, 0.0f, "below 0 is 0"},
  };
  // Each voice gets its volume times the mix gain, then is held to 1. At 2 the music has 0.3 x 2 =
  // 0.6, while the voice would reach 1.6 and stops at 1. At 9 the mix gain counts as 4, and 0.3 x
  // 4 = 1.2 is held to 1.
  for (const auto& c : cases) {
    world.audio.SetMixGain(c.gain);
    world.Frames(1);
    ASSERT_EQ(world.audio.mix().size(), 2u);
    EXPECT_FLOAT_EQ(world.audio.mix()[0].gain, c.music) << c.why;
    EXPECT_FLOAT_EQ(world.audio.mix()[1].gain, c.oneShot) << c.why;
  }
  // The last row left the mix gain at -1, which is silent by itself. Lifting it to 2 first means
  // the zero below can come only from the player's volume.
  world.audio.SetMixGain(2.0f);
  AudioListener::SetVolume(world.engine, 0.0f);
  world.Frames(1);
  EXPECT_FLOAT_EQ(world.audio.mix()[0].gain, 0.0f) << "sound off is off";
}

TEST(AudioMix, MasterVolumeScalesEverySound) {
  AudioWorld world(false);
  AudioSource& music = world.Source("music", Tone(1.0f));
  music.volume = 0.5f;
  music.Play();
  // A one-shot's own scale multiplies the source's volume: 0.5 x 0.5 = 0.25 before the master
  // volume. It is the second entry in the mix, after the source's main voice.
  music.PlayOneShot(Tone(0.5f), 0.5f);
  const struct {
    float set, heard;
    const char* why;
  } cases[] = {
      {1.0f, 1.0f, "sound on"},        {0.0f, 0.0f, "sound off mutes everything"},
      {0.4f, 0.4f, "a level between"}, {3.0f, 1.0f, "clamped to 1"},
      {-1.0f, 0.0f, "clamped to 0"},
  };
  for (const auto& c : cases) {
    AudioListener::SetVolume(world.engine, c.set);
    world.Frames(1);
    // The getter must return the clamped level, not the value that was set: 3 reads back as 1.
    EXPECT_FLOAT_EQ(AudioListener::volume(world.engine), c.heard) << c.why;
    ASSERT_EQ(world.audio.mix().size(), 2u);
    EXPECT_FLOAT_EQ(world.audio.mix()[0].gain, 0.5f * c.heard) << c.why;
    EXPECT_FLOAT_EQ(world.audio.mix()[1].gain, 0.25f * c.heard) << c.why;
  }
  music.mute = true;
  world.Frames(1);
  EXPECT_EQ(world.audio.mix()[0].gain, 0.0f);
}

TEST(AudioDevice, NullDriverOpensOnFirstSoundWithOneLine) {
  // Declared before the world so that it hears lines logged while the world is built, and is still
  // listening when the world is destroyed.
  LogLines log;
  AudioWorld world(true);
  world.Frames(3);
  EXPECT_FALSE(world.audio.deviceOpen());  // nothing played yet
  world.Source("beep", Tone(0.1f)).Play();
  // Twenty frames are 0.3125 s, well past the 0.1 s beep, so the device must also stay open once
  // the sound is over.
  world.Frames(20);
  EXPECT_TRUE(world.audio.deviceOpen());
  EXPECT_EQ(log.Count("audio"), 1) << (log.lines.empty() ? "" : log.lines[0]);
}

// Playback state must advance with the frames, not with the device. The one-second clip lasts 64
// frames: after 32 + 31 it stands at 63/64 s and still plays, and one more frame ends it.
TEST(AudioDevice, NoDeviceRunsSilentWithOneLineAndTheSameState) {
  LogLines log;
  AudioWorld world(true, "no such output device");
  AudioSource& s = world.Source("engine", Tone(1.0f));
  s.Play();
  world.Frames(32);
  s.PlayOneShot(Tone(0.1f));
  world.Frames(31);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 63 * kFrame);
  world.Frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(world.audio.deviceOpen());
  // Counts every line, not just the audio ones: the one-shot started later must not report the
  // absent device again.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("runs silent"), std::string::npos);
}

TEST(AudioDevice, HeadlessEnginesNeverOpenADevice) {
  LogLines log;
  // A bare engine instead of AudioWorld, so that its default settings are what is tested.
  Engine engine;  // headless by default
  GameObject& go = engine.CreateObject("bike");
  AudioSource& s = go.AddComponent<AudioSource>();
  s.clip = Tone(1.0f);
  s.Play();
  engine.Frame(kFrame);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(AudioSystem::Of(engine).deviceOpen());
  EXPECT_TRUE(log.lines.empty());
}

// Not-a-number, infinite and out-of-range values go in through the listener, the source's fields
// and the call arguments. They must be made harmless before they reach OpenAL.
TEST(AudioDevice, HostileSettingsNeverRaiseOpenALErrors) {
  LogLines log;
  AudioWorld world(true);
  GameObject& camera = world.engine.CreateObject("cam");
  camera.AddComponent<AudioListener>();
  camera.transform().SetPosition(Vec3(std::nanf(""), 0.0f, 0.0f));
  AudioSource& s = world.Source("bad", Tone(1.0f));
  s.pitch = std::numeric_limits<float>::infinity();
  s.volume = std::nanf("");
  s.spatialBlend = 7.0f;
  s.minDistance = -3.0f;
  s.maxDistance = std::nanf("");
  s.Play();
  s.PlayOneShot(Tone(0.2f), std::numeric_limits<float>::infinity());
  // Comes after Play so that the bad position meets a voice that has already started.
  s.SetTime(std::nanf(""));
  world.Frames(10);
  s.pitch = std::nanf("");
  world.Frames(10);
  // Without an open device the check for no OpenAL errors would prove nothing.
  EXPECT_TRUE(world.audio.deviceOpen());
  EXPECT_EQ(log.Count("OpenAL error"), 0);
  for (const VoiceMix& v : world.audio.mix()) {
    // Comparisons with not-a-number are false, so this range check rejects that as well.
    EXPECT_TRUE(v.gain >= 0.0f && v.gain <= 1.0f);
    EXPECT_TRUE(std::isfinite(v.direction.x));
  }
}

TEST(AudioDevice, MoreSoundsThanOpenALSourcesStaySilentNotBroken) {
  LogLines log;
  AudioWorld world(true);
  ClipRef clip = Tone(0.5f);
  std::vector<AudioSource*> sources;
  // All 300 sources share one clip and start before the first frame, so they compete for OpenAL
  // sources at the same moment.
  for (int i = 0; i < 300; ++i) {
    sources.push_back(&world.Source("s" + std::to_string(i), clip));
    sources.back()->Play();
  }
  world.Frames(16);
  // The shortage is reported once, not once for each voice left without a source.
  EXPECT_EQ(log.Count("out of OpenAL sources"), 1);
  EXPECT_EQ(log.Count("OpenAL error"), 0);
  // Voices that got no OpenAL source keep time too: 16 frames are 0.25 s for all 300. Sixteen more
  // reach the clip's 0.5 s and empty the mix.
  for (AudioSource* s : sources) EXPECT_FLOAT_EQ(s->time(), 0.25f);
  world.Frames(16);
  EXPECT_TRUE(world.audio.mix().empty());
  // Freed sources serve new sounds.
  sources[0]->Play();
  world.Frames(1);
  EXPECT_EQ(log.Count("OpenAL error"), 0);
}

}  // namespace
}  // namespace moto::test
