// Game time, real time, the fixed step and the waits that run on them.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace moto::test {
namespace {

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
  const struct {
    float timeScale;
    int frames;
    int expectedSteps;
  } cases[] = {
      {1.0f, 60, 50},   // one second of 0.02 s steps
      {1.2f, 60, 60},   // the race's scale: one step per 60 Hz frame
      {0.0f, 60, 0},    // paused
      {0.5f, 120, 50},  // slow motion
  };
  for (const auto& c : cases) {
    Engine e;
    int steps = 0;
    struct Counter : Behaviour {
      int* steps = nullptr;
      void FixedUpdate() override {
        ++*steps;
        EXPECT_FLOAT_EQ(engine().time().deltaTime, 0.02f);
      }
    };
    e.CreateObject("counter").AddComponent<Counter>().steps = &steps;
    e.time().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) e.Frame(kFrame);
    EXPECT_EQ(steps, c.expectedSteps) << "time scale " << c.timeScale;
    EXPECT_NEAR(e.time().unscaledTime, c.frames * kFrame, 1e-6);
  }
}

TEST_F(EngineTest, StallIsCappedSoPhysicsDoesNotExplode) {
  int steps = 0;
  struct Counter : Behaviour {
    int* steps = nullptr;
    void FixedUpdate() override { ++*steps; }
  };
  engine.CreateObject("c").AddComponent<Counter>().steps = &steps;
  engine.Frame(5.0f);  // a five-second hitch counts as a third of a second
  EXPECT_EQ(steps, 16);
  EXPECT_NEAR(engine.time().deltaTime, 1.0f / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 5.0f);
}

TEST_F(EngineTest, PauseStopsGameTimeWaitsButNotRealTimeWaits) {
  Recorder& r = AddRecorder("r");
  int gameWaitsDone = 0, realWaitsDone = 0;
  r.StartCoroutine([](int& n) -> Coroutine {
    co_await WaitForSeconds{1.0f};
    ++n;
  }(gameWaitsDone));
  r.StartCoroutine([](int& n) -> Coroutine {
    co_await WaitForSecondsRealtime{1.0f};
    ++n;
  }(realWaitsDone));
  Frames(30);  // half a second
  engine.time().timeScale = 0.0f;
  Frames(60);  // a second of pause
  EXPECT_EQ(gameWaitsDone, 0);
  EXPECT_EQ(realWaitsDone, 1);
  engine.time().timeScale = 1.0f;
  Frames(29);
  EXPECT_EQ(gameWaitsDone, 0);
  Frames(1);  // the other half second of game time
  EXPECT_EQ(gameWaitsDone, 1);
}

TEST_F(EngineTest, OneSecondWaitEndsOnTheSixtiethFrame) {
  Recorder& r = AddRecorder("r");
  std::vector<int> frames;
  r.StartCoroutine([](Engine& e, std::vector<int>& out) -> Coroutine {
    WaitForSeconds sec{1.0f};  // one wait object reused by every step
    for (int i = 0; i < 3; ++i) {
      co_await sec;
      out.push_back(e.time().frameCount);
    }
  }(engine, frames));
  Frames(200);
  EXPECT_EQ(frames, (std::vector<int>{60, 120, 180}));
}

}  // namespace
}  // namespace moto::test
