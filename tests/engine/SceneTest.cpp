// Scene loading: replacing the scene, background loads held at 0.9, objects
// kept across loads and the single long-lived instance.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/LongLived.h"

namespace moto::test {
namespace {

// The long-lived pattern: the first copy becomes the instance and is kept
// across loads; a later copy (its scene loaded again) destroys its object.
class Keeper : public Behaviour {
 public:
  static inline Ref<Keeper> instance;
  int starts = 0;
  void Awake() override { BecomeLongLivedInstance(*this, instance); }
  void Start() override { ++starts; }
};

// Finds a peer at Awake by name: proves a scene's objects all exist first.
class PeerFinder : public Behaviour {
 public:
  bool found = false;
  void Awake() override { found = engine().Find("genelOyunScript") != nullptr; }
};

// Loads the next scene from one of its own operations and goes on using
// its own fields afterwards, the way a pause menu's restart button counts
// its restarts after asking for the level again.
class Reloader : public Behaviour {
 public:
  std::vector<std::string>* seen = nullptr;
  std::string next = "leveller_son/menu1";  // on the heap: a freed copy reads as garbage
  int loadsAsked = 0;
  bool reloadInUpdate = false;
  void Update() override {
    if (std::exchange(reloadInUpdate, false)) Reload();
  }
  void OnDestroy() override { seen->push_back("OnDestroy"); }
  void Reload() {
    engine().scenes().LoadScene(next);
    ++loadsAsked;
    seen->push_back(Str("asked ", loadsAsked, " for ", next, ", found ", Ref<Reloader>(this) ? "yes" : "no"));
  }
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    Keeper::instance.reset();
    engine.scenes().Register("start", [](Engine& e) {
      e.CreateObject("store").AddComponent<Keeper>();
      e.CreateObject("loader");
    });
    engine.scenes().Register("lvl7", [](Engine& e) {
      e.CreateObject("finder").AddComponent<PeerFinder>();
      e.CreateObject("genelOyunScript");
    });
    engine.scenes().Register("leveller_son/menu1", [](Engine& e) { e.CreateObject("menuCanvas"); });
  }
};

TEST_F(SceneTest, LongLivedInstanceSurvivesLoadsAndItsSecondCopyDestroysItself) {
  engine.scenes().LoadScene("start");
  Frames(1);
  Keeper* first = Keeper::instance.get();
  ASSERT_NE(first, nullptr);
  for (const char* scene : {"lvl7", "start", "start", "leveller_son/menu1"}) {
    engine.scenes().LoadScene(scene);
    Frames(2);
    EXPECT_EQ(Keeper::instance.get(), first) << scene;
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u) << scene;
  }
  EXPECT_EQ(first->starts, 1);
  EXPECT_EQ(engine.Find("loader"), nullptr);  // menu1 replaced the start scene's other objects
  EXPECT_NE(engine.Find("menuCanvas"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadWaitsAtNinetyPercentUntilAllowed) {
  engine.scenes().LoadScene("start");
  std::vector<std::pair<std::string, std::string>> changes;
  engine.scenes().AddActiveSceneChanged(
      [&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); });
  auto op = engine.scenes().LoadSceneAsync("lvl7");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  Frames(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.scenes().activeSceneName(), "start");
  EXPECT_NE(engine.Find("loader"), nullptr);  // the old scene stays while held
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "lvl7");
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"start", "lvl7"}}));
  EXPECT_TRUE(engine.FindObjectOfType<PeerFinder>()->found);  // woke after its whole scene existed
}

TEST_F(SceneTest, MenuLoadedByItsPathIsNamedMenu1) {
  engine.scenes().LoadScene("leveller_son/menu1");
  EXPECT_EQ(engine.scenes().activeSceneName(), "menu1");
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithALogLineAndTheSceneStays) {
  LogCapture capture;
  engine.scenes().LoadScene("start");
  EXPECT_FALSE(engine.scenes().LoadScene("lvl99"));
  EXPECT_EQ(engine.scenes().LoadSceneAsync("lvl99"), nullptr);
  Frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "start");
  EXPECT_TRUE(capture.Has("scene \"lvl99\" is not part of the game"));
}

TEST_F(SceneTest, LoadRequestedDuringAFrameReplacesTheSceneAtItsEnd) {
  engine.scenes().LoadScene("start");
  Recorder& r = AddRecorder("inStart");
  r.onUpdate = [&](Recorder&) { engine.scenes().LoadScene("lvl7"); };
  log.Take();
  engine.time().timeScale = 0.0f;
  Frames(1);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"inStart.Start", "inStart.Update", "inStart.LateUpdate",
                                                  "inStart.OnDisable", "inStart.OnDestroy"}));
  EXPECT_EQ(engine.scenes().activeSceneName(), "lvl7");
}

// A component may load a scene at any time and go on running until it
// returns: during a frame the load waits for the frame's end; outside one
// (a test or the game calling a button handler directly) the old scene is
// torn down at once, handles to it read empty, and its memory lasts until
// the next frame.
TEST_F(SceneTest, AComponentThatLoadsASceneRunsOnSafelyUntilItReturns) {
  struct Case {
    const char* when;
    bool inAFrame;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"outside a frame", false, {"OnDestroy", "asked 1 for leveller_son/menu1, found no"}},
      {"in its Update", true, {"asked 1 for leveller_son/menu1, found yes", "OnDestroy"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    engine.scenes().Register(
        "lvl3", [&seen](Engine& e) { e.CreateObject("pauseMenu").AddComponent<Reloader>().seen = &seen; });
    engine.scenes().LoadScene("lvl3");
    Frames(1);
    Reloader* menu = engine.FindObjectOfType<Reloader>();
    ASSERT_NE(menu, nullptr) << c.when;
    if (c.inAFrame) {
      menu->reloadInUpdate = true;
      Frames(1);
    } else {
      menu->Reload();
    }
    EXPECT_EQ(seen, c.seen) << c.when;
    EXPECT_EQ(engine.scenes().activeSceneName(), "menu1") << c.when;
    EXPECT_EQ(engine.FindObjectOfType<Reloader>(), nullptr) << c.when;
    Frames(2);  // the retired scene's memory goes at the start of the next frame
    EXPECT_NE(engine.Find("menuCanvas"), nullptr) << c.when;
  }
}

}  // namespace
}  // namespace moto::test
