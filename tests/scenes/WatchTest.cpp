// Watching a run again: the result card's WATCH loads the level riding the
// run just ended, with the ride controls hidden and the watch bar shown; the
// speeds set the time scale without moving the ride; the finish pays nothing.
#include <gtest/gtest.h>

#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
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
