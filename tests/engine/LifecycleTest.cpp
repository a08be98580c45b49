// The order in which the engine calls components, and what destroying,
// deactivating and disabling do to those calls.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Transform.h"

namespace moto::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(EngineTest, FirstFrameRunsEveryCallPointInOrder) {
  Recorder& a = AddRecorder("a");
  EXPECT_EQ(log.Take(), (Calls{"a.Awake", "a.OnEnable"}));  // at creation
  // The two waits mark where coroutines resume in a frame: after the Updates for NextFrame, after
  // the LateUpdates for EndOfFrame.
  a.StartCoroutine([](CallLog& l) -> Coroutine {
    co_await NextFrame{};
    l.Add("co", "resumed");
    co_await EndOfFrame{};
    l.Add("co", "endOfFrame");
  }(log));
  // Frames of 1/60 s at time scale 1.2 hold exactly one 0.02 s fixed step.
  // Started before the first frame, "next frame" is the first one.
  engine.time().timeScale = 1.2f;
  Frames(1);
  EXPECT_EQ(log.Take(),
            (Calls{"a.Start", "a.FixedUpdate", "a.Update", "co.resumed", "a.LateUpdate", "co.endOfFrame"}));
  Frames(1);
  // Start is not repeated, and the finished coroutine adds nothing.
  EXPECT_EQ(log.Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, ObjectCreatedDuringUpdateJoinsNextFrameWithStartFirst) {
  Recorder& a = AddRecorder("a");
  AddRecorder("b");
  bool made = false;
  a.onUpdate = [&](Recorder&) {
    // Without this flag the second frame would create another "c" and spoil the list expected
    // there.
    if (made) return;
    made = true;
    AddRecorder("c");
  };
  engine.time().timeScale = 0.0f;  // no fixed steps: only the frame phases
  log.Take();
  Frames(1);
  // Awake and OnEnable of c run inside a's Update, as soon as AddRecorder lets go of its batch,
  // and so land before b.Update. The new object still gets no Update this frame, although b's is
  // yet to come.
  EXPECT_EQ(log.Take(), (Calls{"a.Start", "b.Start", "a.Update", "c.Awake", "c.OnEnable", "b.Update",
                               "a.LateUpdate", "b.LateUpdate"}));  // no LateUpdate for c yet
  Frames(1);
  // The late Start comes ahead of all the Updates, not just ahead of c's own.
  EXPECT_EQ(log.Take(), (Calls{"c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                               "c.LateUpdate"}));
}

TEST_F(EngineTest, StartPrecedesTheFirstFixedUpdateWhenThatComesFirst) {
  AddRecorder("a");
  engine.time().timeScale = 3.0f;  // 0.05 s of game time: two fixed steps
  log.Take();
  Frames(1);
  // The 0.05 s hold two steps of 0.02 s, with 0.01 s left over. Start runs once, before the first
  // of them.
  EXPECT_EQ(log.Take(), (Calls{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, DestroyedObjectGetsNoFurtherCallsAndItsHandleEmptiesAtFrameEnd) {
  Recorder& a = AddRecorder("a");
  Recorder& child = AddRecorder("child", &a.transform());
  Recorder& b = AddRecorder("b");
  Ref<Recorder> ref = &a, childRef = &child;
  b.onUpdate = [&](Recorder&) {
    if (!a.gameObject().destroyPending()) {
      // By now a and its child have had their Update for this frame, so their missing LateUpdate
      // shows that a pending destroy silences them at once, before the teardown.
      engine.Destroy(a.gameObject());
      EXPECT_TRUE(ref);  // still there until the frame ends
    }
  };
  engine.time().timeScale = 0.0f;
  log.Take();
  Frames(1);
  // Teardown follows the last LateUpdate, parent before child, and each component gets OnDisable
  // and OnDestroy together before the next one is reached.
  EXPECT_EQ(log.Take(),
            (Calls{"a.Start", "child.Start", "b.Start", "a.Update", "child.Update", "b.Update",
                   "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST_F(EngineTest, ObjectDestroyedBeforeItStartedNeverStarts) {
  Recorder& a = AddRecorder("a");
  engine.Destroy(a.gameObject());
  // This clears Awake and OnEnable. The teardown calls still show up below, so Destroy did not
  // make them at once but left them to the frame.
  log.Take();
  Frames(2);
  EXPECT_EQ(log.Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));

  Recorder& b = AddRecorder("b");
  b.onUpdate = [&](Recorder&) {
    Recorder& late = AddRecorder("late");
    // The object is created and destroyed within one Update: it is awake already, so it must get
    // its OnDestroy, but it never reaches the Start of a following frame.
    engine.Destroy(late.gameObject());
  };
  log.Take();
  engine.time().timeScale = 0.0f;
  Frames(1);
  Calls calls = log.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "late.Start"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "late.OnDestroy"), 1);
}

TEST_F(EngineTest, DestroyingOneComponentKeepsTheObject) {
  Recorder& a = AddRecorder("a");
  Frames(1);
  log.Take();
  // Taken while the component still exists: a must not be used after the next frame, but its
  // object lives on.
  GameObject& go = a.gameObject();
  engine.Destroy(a);
  Frames(1);
  EXPECT_EQ(log.Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine.Find("a"), &go);
}

TEST_F(EngineTest, DeactivationStopsCallsAndCoroutinesAndReactivationResumesCalls) {
  Recorder& parent = AddRecorder("p");
  Recorder& child = AddRecorder("c", &parent.transform());
  int ticks = 0;
  child.StartCoroutine([](int& t) -> Coroutine {
    for (;;) {
      // Counting before the wait makes the start itself tick once: 1 at the start, then 3 after
      // the two frames below.
      ++t;
      co_await NextFrame{};
    }
  }(ticks));
  engine.time().timeScale = 0.0f;
  Frames(2);
  const int before = ticks;
  log.Take();
  // Takes effect inside the call, with no frame needed: the parent is told first, then the child.
  parent.gameObject().SetActive(false);
  EXPECT_EQ(log.Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  // The child's own flag is untouched; it is inactive only through its parent. That is why
  // activating the parent alone brings it back.
  EXPECT_TRUE(child.gameObject().activeSelf());
  Frames(3);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(ticks, before);  // the coroutine ended with the deactivation
  parent.gameObject().SetActive(true);
  // Neither Awake nor Start comes again, here or in the next frame; both belong to the first
  // activation.
  EXPECT_EQ(log.Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
  Frames(1);
  EXPECT_EQ(log.Take(), (Calls{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
  // Reactivation does not revive the coroutine; it would have to be started again.
  EXPECT_EQ(ticks, before);
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
  GameObject& go = engine.CreateObject("sleeper");
  // Deactivating before the component is added holds Awake back, so log and id can be set
  // afterwards without deferring it as AddRecorder does.
  go.SetActive(false);
  Recorder& r = go.AddComponent<Recorder>();
  r.log = &log;
  r.id = "s";
  Frames(1);
  EXPECT_TRUE(log.Take().empty());
  go.SetActive(true);
  EXPECT_EQ(log.Take(), (Calls{"s.Awake", "s.OnEnable"}));
  r.SetEnabled(false);
  EXPECT_EQ(log.Take(), (Calls{"s.OnDisable"}));
  Frames(1);
  EXPECT_TRUE(log.Take().empty());  // disabled: not even Start
}

TEST_F(EngineTest, FindsObjectsByNameAndPathAndComponentsUpAndDown) {
  GameObject& canvas = engine.CreateObject("Canvas");
  GameObject& panel = engine.CreateObject("FailPanel", &canvas.transform());
  GameObject& label = engine.CreateObject("label", &panel.transform());
  Recorder& onCanvas = canvas.AddComponent<Recorder>();
  Recorder& onLabel = label.AddComponent<Recorder>();
  EXPECT_EQ(engine.Find("FailPanel"), &panel);
  EXPECT_EQ(engine.Find("Canvas/FailPanel/label"), &label);
  // A leading slash ties the path to the roots, while the plain name above matches at any depth.
  EXPECT_EQ(engine.Find("/FailPanel"), nullptr);  // not a root
  EXPECT_EQ(canvas.transform().Find("FailPanel/label"), &label.transform());
  // The upward search begins at the object itself, so label finds its own component, while panel
  // has none and gets the canvas's.
  EXPECT_EQ(label.GetComponentInParent<Recorder>(), &onLabel);
  EXPECT_EQ(panel.GetComponentInParent<Recorder>(), &onCanvas);
  EXPECT_EQ(canvas.GetComponentsInChildren<Recorder>().size(), 2u);

  panel.SetActive(false);
  EXPECT_EQ(engine.Find("FailPanel"), nullptr);  // inactive objects are not found by name
  EXPECT_EQ(engine.FindIncludingInactive("FailPanel"), &panel);
  EXPECT_EQ(canvas.transform().Find("FailPanel/label"), &label.transform());  // child paths see them
  // The label is still active by its own flag, but its inactive parent hides its component unless
  // inactive ones are asked for.
  EXPECT_EQ(canvas.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(canvas.GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(label.GetComponentInParent<Recorder>(true), &onLabel);
}

// Game code asks for the same names every frame, and the engine remembers
// its answers: each change that can alter an answer must be seen, asked
// right after the change, before any frame.
TEST(EngineFind, AnswersFollowEveryChangeOfTheTree) {
  struct Objects {
    Engine& engine;
    GameObject &holder, &first, &second;
  };
  struct Case {
    const char* change;
    std::function<void(Objects&)> make;
    const char* path;
    int expect;  // 0: nothing, 1: the first "Sign", 2: the second, 3: another
  };
  const std::vector<Case> cases = {
      {"nothing", [](Objects&) {}, "Sign", 1},
      {"the first deactivated", [](Objects& o) { o.first.SetActive(false); }, "Sign", 2},
      {"the first renamed", [](Objects& o) { o.first.SetName("Post"); }, "Sign", 2},
      {"the first destroyed", [](Objects& o) { o.engine.Destroy(o.first); }, "Sign", 2},
      {"the holder deactivated", [](Objects& o) { o.holder.SetActive(false); }, "Holder/Sign", 0},
      {"the first moved out of the holder", [](Objects& o) { o.first.transform().SetParent(nullptr, false); },
       "Holder/Sign", 2},
      {"the first put last among the holder's children",
       [](Objects& o) { o.first.transform().SetAsLastSibling(); }, "Holder/Sign", 2},
      {"both renamed and a new one named after them",
       [](Objects& o) {
         // Neither old object may answer now, and the right answer did not exist when the question
         // was first asked. It is also created under another name, so the engine must notice the
         // rename as well as the creation.
         o.first.SetName("Post");
         o.second.SetName("Post");
         o.engine.CreateObject("Post").SetName("Sign");
       },
       "Sign", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A fresh engine for each case, so that no change or remembered answer carries over.
    Engine engine;
    GameObject& holder = engine.CreateObject("Holder");
    // Braces evaluate their items from left to right, which guarantees that the first "Sign" is
    // created first and is the earlier sibling.
    Objects o{engine, holder, engine.CreateObject("Sign", &holder.transform()),
              engine.CreateObject("Sign", &holder.transform())};
    EXPECT_EQ(engine.Find(c.path), &o.first);  // asked before the change: remembered
    c.make(o);
    GameObject* found = engine.Find(c.path);
    // Indexed by expect, 0 to 2. The object of case 3 is made inside the change and has no pointer
    // here, so it is recognised by its name and by being neither of the others.
    const GameObject* expected[] = {nullptr, &o.first, &o.second};
    if (c.expect < 3) {
      EXPECT_EQ(found, expected[c.expect]);
    } else {
      EXPECT_TRUE(found && found != &o.first && found != &o.second && found->name() == "Sign");
    }
  }
}

TEST_F(EngineTest, OperationsByNameAndDelayedCalls) {
  Recorder& r = AddRecorder("r");
  int pressed = 0;
  r.Expose("level1_bttn", [&] { ++pressed; });
  EXPECT_TRUE(r.Call("level1_bttn"));
  EXPECT_FALSE(r.Call("missing"));
  r.Invoke("level1_bttn", 1.0f);
  EXPECT_TRUE(r.IsInvoking());
  // One frame short of the second: 59/60 s have passed, so the count still holds only the direct
  // call.
  Frames(59);
  EXPECT_EQ(pressed, 1);
  Frames(1);
  EXPECT_EQ(pressed, 2);  // one second of game time later
  // Due after 30 frames. Had the cancel missed it, the 60 frames below would leave 12 instead of
  // 2.
  r.Invoke([&] { pressed += 10; }, 0.5f);
  r.CancelInvoke();
  Frames(60);
  EXPECT_EQ(pressed, 2);
}

}  // namespace
}  // namespace moto::test
