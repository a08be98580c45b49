// Watching a run again: the result card's WATCH loads the level riding the
// run just ended, with the ride controls hidden and the watch bar shown; the
// speeds set the time scale without moving the ride; a seek lands where
// riding there does; the finish pays nothing.
#include <gtest/gtest.h>

#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/RunTap.h"
#include "race/WatchMode.h"
#include "race/denemeFinishv2.h"
#include "replay/ReplaySystem.h"
#include "support/HeadlessRace.h"

namespace moto {
namespace {

class WatchTest : public test::HeadlessRace {
 protected:
  // The run is taken when the bike takes its first step, after the count.
  void RideUntilPlaying() {
    for (int f = 0; f < 600; ++f) {
      const RunTap* tap = engine.FindObjectOfType<RunTap>();
      if (tap && tap->playing() && tap->StepsRidden() > 10) return;
      engine.Frame(kFrame);
    }
    FAIL() << "the watched run never started";
  }

  void Frames(int n) {
    for (int f = 0; f < n; ++f) engine.Frame(kFrame);
  }

  Button& Pressable(const char* name) {
    GameObject* o = engine.FindIncludingInactive(name);
    EXPECT_TRUE(o) << name;
    return *o->GetComponent<Button>();
  }

  // The player's result as the finish line takes it, now.
  void CrossTheLine() {
    for (AiMotorv3* tracker : engine.FindObjectsOfType<AiMotorv3>()) {
      const MBike* bike = tracker->gameObject().GetComponent<MBike>();
      if (bike && !bike->ai) engine.FindObjectOfType<denemeFinishv2>()->Cross(*tracker);
    }
  }
};

TEST_F(WatchTest, TheResultCardWatchesTheLastRunAsItWasRidden) {
  Ride(400);
  Ride(5);  // the first run has ended: it is the last run now
  replay::ReplaySystem& system = replay::ReplaySystem::Of(engine);
  ASSERT_TRUE(system.lastRun && system.lastGhost);
  const replay::GhostTrack trace = *system.lastGhost;
  ASSERT_GE(system.lastRun->steps.size(), 300u);

  // Nothing watched in a raced scene: the bar is hidden, the controls kept.
  Frames(1);
  EXPECT_FALSE(engine.FindIncludingInactive("watchBar")->activeSelf());
  EXPECT_TRUE(engine.FindIncludingInactive(objectnames::kSolSag)->activeSelf() ||
              engine.FindIncludingInactive(objectnames::kJoys)->activeSelf());

  engine.FindIncludingInactive("finishPanel")->SetActive(true);  // as the finish shows it
  Pressable("watch_btn").Press();
  Frames(2);
  const RunTap* tap = engine.FindObjectOfType<RunTap>();
  WatchMode* watch = engine.FindObjectOfType<WatchMode>();
  ASSERT_TRUE(tap && watch);
  EXPECT_TRUE(watch->watching());  // from the countdown on, before the run is taken
  EXPECT_TRUE(engine.FindIncludingInactive("watchBar")->activeSelf());
  for (const char* control : {objectnames::kGazFren, objectnames::kSolSag, objectnames::kJoys, "restartBtn"})
    EXPECT_FALSE(engine.FindIncludingInactive(control)->activeSelf()) << control;
  EXPECT_TRUE(engine.FindIncludingInactive("cameraBtn")->activeSelf());  // views still switch
  // Every control of the bar, the seek strip among them, is a thumb's 48 dp
  // on the hardest shape: 4:3, its height standing for 360 dp.
  Canvas& canvas = *engine.Find(objectnames::kCanvas)->GetComponent<Canvas>();
  canvas.Layout(1440, 1080);
  for (Selectable* s : engine.FindIncludingInactive("watchBar")->GetComponentsInChildren<Selectable>()) {
    const UiRect r = s->GetComponent<RectTransform>()->canvasRect();
    const Vec2 pixels = (r.max - r.min) * canvas.scaleFactor();
    EXPECT_GE(std::min(pixels.x, pixels.y), 1080.0f * 48.0f / 360.0f) << s->gameObject().name();
  }

  RideUntilPlaying();
  // Each speed button sets its time scale over the race's own pace; pause
  // holds the race still and resumes at the same speed.
  const float pace = engine.time().timeScale;
  ASSERT_GT(pace, 0.0f);
  std::vector<Button*> speeds;
  for (Button* b : engine.FindObjectsOfType<Button>())
    if (b->gameObject().name() == "watchSpeedBtn") speeds.push_back(b);
  ASSERT_EQ(speeds.size(), WatchMode::kSpeeds.size());
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    speeds[i]->Press();
    Frames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale, pace * WatchMode::kSpeeds[i]) << i;
  }
  Pressable("watchPauseBtn").Press();
  Frames(3);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  Pressable("watchPauseBtn").Press();
  Frames(1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, pace * 4.0f);

  // At 4x the bike is still exactly where the run rode at each step.
  Frames(30);
  Vec3 p;
  Quat q;
  ASSERT_TRUE(trace.PoseAt(static_cast<float>(tap->StepsRidden()), p, q));
  EXPECT_LT(glm::distance(tap->bike()->transform().position(), p), 1e-3f);
}

struct Landing {
  std::uint64_t world = 0;  // the physics world's state hash
  Vec3 bike{0.0f};
};

// Where the watched bike is once the run has ridden `step` steps (each 1/60 s
// frame rides one fixed step at most, so none is skipped over).
class SeekTest : public WatchTest {
 protected:
  const RunTap* Tap() { return engine.FindObjectOfType<RunTap>(); }
  WatchMode* Watch() { return engine.FindObjectOfType<WatchMode>(); }
  void FramesUntil(std::size_t step) {
    for (int f = 0; f < 3000; ++f) {
      const RunTap* tap = Tap();
      const WatchMode* watch = Watch();
      if (tap && watch && tap->playing() && tap->StepsRidden() >= step && !watch->seeking()) return;
      engine.Frame(kFrame);
    }
    FAIL() << "the run never reached step " << step;
  }
  Landing Here() { return {PhysicsWorld::Of(engine).StateHash(), Tap()->bike()->transform().position()}; }
};

TEST_F(SeekTest, ASeekLandsWhereRidingThereDoes) {
  Ride(700);
  Ride(5);  // the first run has ended: it is the last run now
  const replay::Replay run = *replay::ReplaySystem::Of(engine).lastRun;
  ASSERT_GE(run.steps.size(), 500u);
  constexpr std::size_t kTarget = 400;

  ASSERT_TRUE(WatchRun(engine, run));
  FramesUntil(kTarget);
  ASSERT_EQ(Tap()->StepsRidden(), kTarget);
  const Landing ridden = Here();

  // Ahead: from step 100, watched at 4x, on to the step.
  ASSERT_TRUE(WatchRun(engine, run));
  FramesUntil(100);
  const float pace = engine.time().timeScale;
  Watch()->SetSpeed(4);
  ASSERT_TRUE(Watch()->SeekTo(kTarget));
  FramesUntil(kTarget);
  EXPECT_EQ(Tap()->StepsRidden(), kTarget);
  EXPECT_EQ(Here().world, ridden.world);
  EXPECT_LT(glm::distance(Here().bike, ridden.bike), 1e-6f);
  // Then it plays on at the speed chosen, unpaused.
  EXPECT_FLOAT_EQ(engine.time().timeScale, pace * 4.0f);
  EXPECT_FALSE(Watch()->paused());
  Frames(20);
  EXPECT_GT(Tap()->StepsRidden(), kTarget + 40) << "4x again after the seek";

  // Behind: the race from its start again, on to the step.
  ASSERT_TRUE(Watch()->SeekTo(kTarget));
  FramesUntil(kTarget);
  EXPECT_EQ(Tap()->StepsRidden(), kTarget);
  EXPECT_EQ(Here().world, ridden.world);
  EXPECT_LT(glm::distance(Here().bike, ridden.bike), 1e-6f);

  // Past the run's end: its last step, and the seek ends there.
  ASSERT_TRUE(Watch()->SeekTo(run.steps.size() + 1000));
  FramesUntil(run.steps.size());
  EXPECT_FALSE(Watch()->seeking());
}

// The slider shows where the run is; set and let go, it seeks there.
TEST_F(SeekTest, TheSliderFollowsTheRunAndSeeksWhereItIsSet) {
  Ride(700);
  Ride(5);
  const replay::Replay run = *replay::ReplaySystem::Of(engine).lastRun;
  ASSERT_TRUE(WatchRun(engine, run));
  FramesUntil(200);
  Slider* slider = Watch()->seekSlider.get();
  ASSERT_TRUE(slider);
  EXPECT_NEAR(slider->value(), float(Tap()->StepsRidden()) / float(run.steps.size()), 0.01f);
  slider->SetValue(0.1f);  // behind: ridden again from the start
  engine.Frame(kFrame);    // let go: the seek begins
  ASSERT_TRUE(replay::ReplaySystem::Of(engine).seekTo.has_value());
  FramesUntil(run.steps.size() / 10);
  EXPECT_EQ(Tap()->StepsRidden(), static_cast<std::size_t>(0.1f * float(run.steps.size()) + 0.5f));
}

TEST_F(WatchTest, AWatchedFinishPaysNothingAndARacedOnePays) {
  Ride(300);
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  store.secilenLevel = 1;
  store.coin = 100;
  store.levelBestTimes[0] = 0.0f;
  store.levelStars[0] = 0;
  CrossTheLine();  // the raced run: paid, its time and stars kept
  EXPECT_GT(store.coin, 100);
  EXPECT_GT(store.levelBestTimes[0], 0.0f);
  EXPECT_GT(store.levelStars[0], 0);

  store.coin = 100;
  store.levelBestTimes[0] = 0.0f;
  store.levelStars[0] = 0;
  store.tempcoin = 0;
  Ride(5);  // the raced run has ended: it is the last run now
  ASSERT_TRUE(replay::ReplaySystem::Of(engine).lastRun);
  ASSERT_TRUE(WatchRun(engine, *replay::ReplaySystem::Of(engine).lastRun));
  RideUntilPlaying();
  Frames(30);
  CrossTheLine();
  EXPECT_EQ(store.coin, 100);
  EXPECT_EQ(store.levelBestTimes[0], 0.0f);
  EXPECT_EQ(store.levelStars[0], 0);
  EXPECT_EQ(store.tempcoin, 0);  // nothing for a video to double either
}

TEST_F(WatchTest, ARunOfNoRaceSceneIsNotWatched) {
  replay::Replay run;
  run.info.level = "no_such_scene";
  EXPECT_FALSE(WatchRun(engine, run));
  EXPECT_FALSE(replay::ReplaySystem::Of(engine).HasPlayback());
}

}  // namespace
}  // namespace moto
