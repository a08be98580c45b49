// Coroutines: nesting, stopping, conditions, failures, and their owners.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"

namespace moto::test {
namespace {

// Both coroutines write to the list they are handed by reference, so its order shows how they
// interleave. Two waits put "child ends" at the second resume.
Coroutine Child(std::vector<std::string>& out) {
  out.push_back("child starts");
  co_await NextFrame{};
  co_await NextFrame{};
  out.push_back("child ends");
}

TEST_F(EngineTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  Recorder& r = AddRecorder("r");
  std::vector<std::string> out;
  // The list comes in as a parameter, not a capture: the lambda is a temporary that dies with this
  // statement, while parameters live in the coroutine's own frame.
  r.StartCoroutine([](std::vector<std::string>& o) -> Coroutine {
    o.push_back("parent starts");
    co_await Child(o);
    o.push_back("parent goes on");
  }(out));
  EXPECT_EQ(out, (std::vector<std::string>{"parent starts", "child starts"}));  // both ran at once
  // The child needs two frames. The third leaves it open whether the parent resumes in the frame
  // the child ends or one later.
  Frames(3);
  EXPECT_EQ(out.back(), "parent goes on");
  EXPECT_EQ(engine.coroutines().runningCount(), 0u);
}

TEST_F(EngineTest, StoppedCoroutineNeverResumesEvenWhenItStopsItself) {
  Recorder& r = AddRecorder("r");
  int resumed = 0;
  CoroutineHandle h = r.StartCoroutine([](int& n) -> Coroutine {
    for (;;) {
      co_await NextFrame{};
      ++n;
    }
  }(resumed));
  Frames(2);
  r.StopCoroutine(h);
  Frames(3);
  EXPECT_EQ(resumed, 2);

  int after = 0;
  r.StartCoroutine([](Recorder& self, int& n) -> Coroutine {
    // The body runs at once up to its first wait, so this call happens before StartCoroutine has
    // returned.
    self.StopAllCoroutines();  // from inside: ends at its next wait
    co_await NextFrame{};
    ++n;
  }(r, after));
  Frames(2);
  EXPECT_EQ(after, 0);
}

TEST_F(EngineTest, ConditionsAreCheckedOncePerFrame) {
  Recorder& r = AddRecorder("r");
  int value = 0, doneAtValue = -1;
  r.StartCoroutine([](int& v, int& done) -> Coroutine {
    co_await WaitUntil{[&v] { return v >= 3; }};
    done = v;
  }(value, doneAtValue));
  for (int i = 0; i < 5; ++i) {
    ++value;
    Frames(1);
  }
  // The value is raised before each frame, so the third frame is the first to see 3. A check one
  // frame late would record 4.
  EXPECT_EQ(doneAtValue, 3);
}

TEST_F(EngineTest, ErrorInACoroutineEndsOnlyThatCoroutine) {
  Recorder& r = AddRecorder("r");
  LogCapture capture;
  r.StartCoroutine([]() -> Coroutine {
    co_await NextFrame{};
    throw std::runtime_error("broken level file");
  }());
  Frames(2);
  EXPECT_TRUE(capture.Has("error: coroutine stopped by an error: broken level file"));
  // Drops the calls noted so far, so the next check can only be met by the frame after the
  // failure.
  log.Take();
  Frames(1);
  EXPECT_FALSE(log.Take().empty());  // the game goes on
}

TEST_F(EngineTest, CoroutineEndsWithItsDestroyedObject) {
  Recorder& r = AddRecorder("r");
  struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
  };
  int destroyed = 0, resumed = 0;
  r.StartCoroutine([](int& d, int& n) -> Coroutine {
    Guard g{&d};
    for (;;) {
      co_await NextFrame{};
      ++n;
    }
  }(destroyed, resumed));
  Frames(1);
  // The one frame before this gives the single resume. The guard's count then shows that the
  // suspended frame was destroyed exactly once, not leaked.
  engine.Destroy(r.gameObject());
  Frames(2);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(destroyed, 1);  // its locals were cleaned up
}

}  // namespace
}  // namespace moto::test
