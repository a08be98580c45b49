// The engine's frame walk keeps lists instead of scanning every object:
// a list per phase of the behaviours that implement it, and a list per type
// that FindObjectsOfType asks for, kept current as objects come and go.
// These cases change the tree in the ways a race does and check the lists
// against what a scan of the tree would find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace moto::test {
namespace {

using Names = std::vector<std::string>;

struct Tag : Component {};
struct OtherTag : Component {};

Names NamesOf(const std::vector<Tag*>& tags) {
  Names out;
  for (const Tag* t : tags) out.push_back(t->gameObject().name());
  return out;
}

TEST_F(EngineTest, FoundComponentsFollowEveryChangeOfTheTree) {
  GameObject& a = engine.CreateObject("a");
  a.AddComponent<Tag>();
  GameObject& b = engine.CreateObject("b");
  GameObject& c = engine.CreateObject("c");
  c.AddComponent<Tag>();
  engine.FindObjectsOfType<OtherTag>();  // another type's list is kept alongside
  struct Step {
    const char* what;
    std::function<void()> change;
    Names found;
  } steps[] = {
      {"first scan", [] {}, {"a", "c"}},
      {"a new object at the end", [&] { engine.CreateObject("d").AddComponent<Tag>(); }, {"a", "c", "d"}},
      {"a component on an older object takes its place in creation order",
       [&] { b.AddComponent<Tag>(); },
       {"a", "b", "c", "d"}},
      {"a second component on one object", [&] { c.AddComponent<Tag>(); }, {"a", "b", "c", "c", "d"}},
      {"an object destroyed, freed at the frame's end",
       [&] {
         engine.Destroy(b);
         engine.Frame(kFrame);
       },
       {"a", "c", "c", "d"}},
      {"a component added to an object already being destroyed goes with it",
       [&] {
         GameObject& e = engine.CreateObject("e");
         engine.FindObjectsOfType<Tag>();
         engine.Destroy(e);
         e.AddComponent<Tag>();
         engine.Frame(kFrame);
       },
       {"a", "c", "c", "d"}},
      {"one component destroyed",
       [&] {
         engine.Destroy(*a.GetComponent<Tag>());
         engine.Frame(kFrame);
       },
       {"c", "c", "d"}},
      {"inactive objects are left out unless asked for", [&] { c.SetActive(false); }, {"d"}},
  };
  for (Step& s : steps) {
    s.change();
    EXPECT_EQ(NamesOf(engine.FindObjectsOfType<Tag>()), s.found) << s.what;
  }
  EXPECT_EQ(NamesOf(engine.FindObjectsOfType<Tag>(true)), (Names{"c", "c", "d"}));
  EXPECT_TRUE(engine.FindObjectsOfType<OtherTag>().empty());
}

// A phase's list holds the behaviours whose type implements that call
// point, whether the type itself or a base overrides it.
struct Counts {
  int fixed = 0, update = 0, late = 0;
};
struct UpdateOnly : Behaviour {
  Counts* counts = nullptr;
  void Update() override { ++counts->update; }
};
struct InheritsUpdate : UpdateOnly {
  void LateUpdate() override { ++counts->late; }
};
struct FixedOnly : Behaviour {
  Counts* counts = nullptr;
  void FixedUpdate() override { ++counts->fixed; }
};

TEST_F(EngineTest, EachPhaseCallsWhatImplementsIt) {
  Counts updateOnly, inherits, fixedOnly;
  GameObject& go = engine.CreateObject("go");
  go.AddComponent<UpdateOnly>().counts = &updateOnly;
  go.AddComponent<InheritsUpdate>().counts = &inherits;
  go.AddComponent<FixedOnly>().counts = &fixedOnly;
  engine.time().timeScale = 1.2f;  // one 0.02 s fixed step per 1/60 s frame
  Frames(3);
  EXPECT_EQ(updateOnly.update, 3);
  EXPECT_EQ(inherits.update, 3);
  EXPECT_EQ(inherits.late, 3);
  EXPECT_EQ(fixedOnly.fixed, 3);
}

}  // namespace
}  // namespace moto::test
