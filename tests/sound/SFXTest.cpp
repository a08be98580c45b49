// The bike's sound on a bike of the test course whose physics step is held,
// so each case sets the engine and road speed it needs: pitch and volume
// rules, airborne creep, slide and wheelspin, gears, restart and the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../support/BikeCourse.h"
#include "bike/SFX.h"
#include "sounds/GameSounds.h"

namespace moto::test {
namespace {

// Puts one bike with a configured sound component on a course and lets one frame pass, then holds
// the bike so that its fields stay put. Each test writes revs, speed, gear, friction or crash
// flags straight into the bike, steps the course, and reads what the sound component made of them
// from its audio sources and its own flags. That first frame has to come before the bike is
// disabled and before a test touches the sources.
class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() : course(false) {
    bike = &course.AddBike("Bike", false);
    sfx = &bike->gameObject().AddComponent<SFX>();
    sfx->Configure(GameSounds::Shared(), SFXTuning{});
    course.Frames(1);
    // Held: the fields below stay as the case sets them.
    bike->SetEnabled(false);
    // With the bike held nothing updates this flag, so tests start on the ground and set it
    // themselves to leave it.
    bike->isRearWheelInAir = false;
  }
  void Set(float rpm, float kmh) {
    bike->EngineRPM = rpm;
    bike->bikeSpeed = kmh;
  }
  // Slides and wheelspin are staged through this wheel's friction stiffness, sideways for the
  // first and forward for the second.
  WheelCollider& rear() { return *bike->coll_rearWheel.get(); }

  // The course comes first because the constructor body adds the bike to it, and the two plain
  // pointers below are used only while it lives.
  BikeCourse course;
  MBike* bike = nullptr;
  SFX* sfx = nullptr;
};

TEST_F(SoundFixture, SetUpMakesFourSpatialSourcesAndStartsTheLoops) {
  // Checked as a fatal condition, since the lines below go straight through these handles.
  ASSERT_TRUE(sfx->highRPMAudio && sfx->skidSound && sfx->tireSound && sfx->defaultAudio);
  for (AudioSource* s :
       {sfx->highRPMAudio.get(), sfx->skidSound.get(), sfx->tireSound.get(), sfx->defaultAudio.get()}) {
    EXPECT_EQ(s->spatialBlend, 1.0f);
  }
  EXPECT_EQ(sfx->highRPMAudio->minDistance, 1.5f);
  EXPECT_TRUE(sfx->highRPMAudio->loop);
  EXPECT_TRUE(sfx->highRPMAudio->isPlaying());
  EXPECT_TRUE(sfx->tireSound->isPlaying());
  EXPECT_EQ(sfx->defaultAudio->clip, sfx->IdleRPM);
  EXPECT_TRUE(sfx->defaultAudio->isPlaying());
  // The skid source is made with the others but stays quiet until a slide or wheelspin starts it.
  EXPECT_FALSE(sfx->skidSound->isPlaying());
}

TEST_F(SoundFixture, PitchAndVolumeFollowEngineAndRoadSpeed) {
  const float red = bike->EngineRedline;
  struct Case {
    float r, kmh;  // share of the redline, road speed
  } cases[] = {
      {0.0f, 0.0f},    // standing, engine stopped: tyres silent
      {0.2f, 0.5f},    // idling, rolling below the tyre threshold
      {0.5f, 40.0f},   // half revs: the idle loop is silent (0.5 - r = 0)
      {0.9f, 80.0f},   // near the redline: idle volume negative, heard as 0
      {1.0f, 300.0f},  // tyre volume clamps at 1 x 0.5
  };
  const SFX& s = *sfx;
  for (const Case& c : cases) {
    Set(c.r * red, c.kmh);
    course.Frames(1);
    SCOPED_TRACE(c.kmh);
    EXPECT_NEAR(sfx->defaultAudio->pitch, c.r + s.idlePitchOffset, 1e-4f);
    // At 0.2 of the redline this is idleVolume x 0.5 x 0.3, or 0.15 of idleVolume. The source
    // keeps the negative value it gets past half revs.
    EXPECT_NEAR(sfx->defaultAudio->volume, s.idleVolume * 0.5f * (0.5f - c.r), 1e-4f);
    // The high loop's pitch follows road speed, not revs: at 40 km/h it is the offset plus 3.6
    // times highRpmPitch.
    EXPECT_NEAR(sfx->highRPMAudio->pitch, s.highRpmPitchOffset + s.highRpmPitch * c.kmh * 0.09f, 1e-4f);
    // Its volume follows the root of the revs. The clamp comes before the halving, so it can't
    // pass 0.5.
    EXPECT_NEAR(sfx->highRPMAudio->volume,
                std::clamp(s.highRpmVolume * std::sqrt(c.r) + s.highRpmVolumeOffsett, 0.0f, 1.0f) * 0.5f,
                1e-4f);
    if (c.kmh > 0.9f) {
      // At 40 km/h the volume is (0.16 + 0.1) x 0.5 = 0.13; at 300 the sum of 1.3 is clamped to 1,
      // giving 0.5. The pitch below has no clamp and reaches 15.5 there.
      EXPECT_NEAR(sfx->tireSound->volume, std::clamp(c.kmh * 0.004f + 0.1f, 0.0f, 1.0f) * 0.5f, 1e-4f);
      EXPECT_NEAR(sfx->tireSound->pitch, c.kmh * 0.05f + 0.5f, 1e-4f);
    } else {
      EXPECT_EQ(sfx->tireSound->volume, 0.0f);
    }
  }
}

TEST_F(SoundFixture, AirborneTheHighLoopCreepsUpAndTheTyresFallSilent) {
  Set(0.6f * bike->EngineRedline, 50.0f);
  course.Frames(1);
  // Taken after a frame on the ground, so it holds the pitch set from road speed, from which the
  // creep begins.
  const float before = sfx->highRPMAudio->pitch;
  bike->isRearWheelInAir = true;
  course.Frames(60);
  // The creep runs on game time, so the frames are scaled by the engine's time scale; one scaled
  // second raises the pitch by 0.01.
  const float seconds = 60 * BikeCourse::kFrame * course.engine.time().timeScale;
  EXPECT_NEAR(sfx->highRPMAudio->pitch - before, 0.01f * seconds, 1e-4f);
  EXPECT_EQ(sfx->tireSound->volume, 0.0f);
}

TEST_F(SoundFixture, BrakeSlideAboveThirtyStartsAndStopsTheSkid) {
  Set(3000, 20.0f);
  // A low sideways stiffness stands for a sliding rear wheel. It alone is not enough: the same
  // grip gives no slide at 20 km/h and one at 50.
  rear().sidewaysFriction.stiffness = 1.0f;
  course.Frames(1);
  EXPECT_FALSE(sfx->isSkidingRear) << "too slow to slide";
  bike->bikeSpeed = 50.0f;
  course.Frames(1);
  EXPECT_TRUE(sfx->isSkidingRear);
  EXPECT_TRUE(sfx->skidSound->isPlaying());
  // 50 x 0.015 + 0.1 = 0.85, without the halving that the loops get.
  EXPECT_NEAR(sfx->skidSound->volume, std::clamp(50.0f * 0.015f + 0.1f, 0.0f, 1.0f), 1e-4f);
  rear().sidewaysFriction.stiffness = 4.0f;
  course.Frames(1);
  EXPECT_FALSE(sfx->isSkidingRear);
  EXPECT_FALSE(sfx->skidSound->isPlaying());
  EXPECT_EQ(sfx->skidSound->pitch, 0.0f);
  // Leaving the ground ends a slide too.
  rear().sidewaysFriction.stiffness = 1.0f;
  course.Frames(1);
  // The slide must be running again first, or the check after leaving the ground would pass
  // without testing anything.
  ASSERT_TRUE(sfx->isSkidingRear);
  bike->isRearWheelInAir = true;
  course.Frames(1);
  EXPECT_FALSE(sfx->isSkidingRear);
}

TEST_F(SoundFixture, LaunchWheelspinSwellsAndDropsInPitchThenStops) {
  // Almost no forward grip makes the rear wheel spin; pati is true while that lasts.
  rear().forwardFriction.stiffness = 0.001f;
  course.Frames(1);
  ASSERT_TRUE(sfx->pati);
  EXPECT_TRUE(sfx->skidSound->isPlaying());
  const float v = sfx->skidSound->volume, p = sfx->skidSound->pitch;
  // Friction is unchanged over these ten frames, so the swell in volume and the drop in pitch come
  // from the time spent spinning.
  course.Frames(10);
  EXPECT_GT(sfx->skidSound->volume, v);
  EXPECT_LT(sfx->skidSound->pitch, p);
  rear().forwardFriction.stiffness = 4.0f;
  course.Frames(1);
  EXPECT_FALSE(sfx->pati);
  EXPECT_FALSE(sfx->skidSound->isPlaying());
}

TEST_F(SoundFixture, EveryGearChangePlaysTheGearSoundOnce) {
  std::uint64_t seen = 0;
  // Gear shots started since the last call, by their voice ids.
  const auto fresh = [&] {
    int n = 0;
    for (const AudioVoice& v : sfx->defaultAudio->oneShots()) {
      // This relies on ids growing along the list. The mark moves on for other clips as well, so a
      // voice is looked at once, whatever it plays.
      if (v.id <= seen) continue;
      seen = v.id;
      if (v.clip == sfx->gearingSound) {
        ++n;
        EXPECT_NEAR(v.volumeScale, 0.1f, 1e-6f);
      }
    }
    return n;
  };
  // Passes over the shots left from set-up, so that the loop counts only its own.
  fresh();
  // Goes up and back down, so both directions of change are covered. Its first step counts as a
  // change too, so the gear last heard must not already be 1.
  for (int gear : {1, 2, 3, 2, 1}) {
    bike->CurrentGear = gear;
    course.Frames(1);
    EXPECT_EQ(sfx->lastGear, gear);
    EXPECT_EQ(fresh(), 1) << "gear " << gear;
  }
  course.Frames(3);
  EXPECT_EQ(fresh(), 0) << "no shot without a change";
}

TEST_F(SoundFixture, CrashPlaysOncePerCrashAndRestartResumesTheLoopsASecondLater) {
  bike->crashed = true;
  course.Frames(3);
  EXPECT_TRUE(sfx->crashed);
  // Counts the crash shots among the source's one-shot voices. The bike stayed crashed for three
  // frames, so a shot started on each would give 3.
  const auto crashShots = [&] {
    const auto& s = sfx->defaultAudio->oneShots();
    return std::count_if(s.begin(), s.end(), [&](const AudioVoice& v) { return v.clip == sfx->crash; });
  };
  EXPECT_EQ(crashShots(), 1);
  // The idle source also carries the crash shot, so its pitch and volume must no longer be those
  // the revs gave it.
  EXPECT_EQ(sfx->defaultAudio->pitch, 1.0f);
  EXPECT_EQ(sfx->defaultAudio->volume, 0.5f);
  bike->crashed = false;
  // The restart flag is up for a single frame, which is enough to clear the crashed state and
  // begin the wait for the loops.
  bike->restartBike = true;
  course.Frames(1);
  bike->restartBike = false;
  EXPECT_FALSE(sfx->crashed);
  EXPECT_FALSE(sfx->defaultAudio->mainVoice().has_value()) << "the idle loop stops for the start sound";
  course.Frames(70);  // past 1 s of game time
  EXPECT_TRUE(sfx->defaultAudio->mainVoice().has_value());
  EXPECT_EQ(sfx->defaultAudio->clip, sfx->IdleRPM);
}

TEST_F(SoundFixture, SilentAfterTheFinishLineOrALostRace) {
  for (int which = 0; which < 2; ++which) {
    if (which == 0) {
      bike->aiScript->isFinishLine = true;
    } else {
      // The finish flag is cleared so that in the second round only the lost race can cause the
      // silence.
      bike->aiScript->isFinishLine = false;
      bike->isFailed = true;
      for (AudioSource* s :
           {sfx->highRPMAudio.get(), sfx->skidSound.get(), sfx->tireSound.get(), sfx->defaultAudio.get()})
        s->SetEnabled(true);
      // The first round left the sources disabled. Unless they are enabled and started again, the
      // second round would pass on that leftover state.
      sfx->playEngineWorkSound();
    }
    course.Frames(1);
    for (AudioSource* s :
         {sfx->highRPMAudio.get(), sfx->skidSound.get(), sfx->tireSound.get(), sfx->defaultAudio.get()}) {
      EXPECT_FALSE(s->enabled());
      EXPECT_FALSE(s->isPlaying());
    }
  }
}

// The step from the last sample to the first against the steps inside.
float SeamRatio(const AudioClip& clip) {
  const auto& s = clip.data();
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  // Integer arithmetic picks the place: of 1000 steps, index 990. The 99th percentile, unlike the
  // largest step, is not set by one stray jump. The clip needs at least two samples, or there is
  // no step to pick.
  auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), p99, steps.end());
  return std::fabs(s.front() - s.back()) / *p99;
}

TEST(BikeClips, LoopsJoinWithoutAClick) {
  const GameSoundSet& set = GameSounds::Shared();
  for (const ClipRef& loop : {set.engineIdle, set.engineHigh, set.tyreRoll}) {
    ASSERT_TRUE(loop);
    // A ratio of 1 means the jump at the seam is no larger than that percentile step inside the
    // loop.
    EXPECT_LE(SeamRatio(*loop), 1.0f) << loop->name();
  }
}

}  // namespace
}  // namespace moto::test
