// Objects destroyed outside a frame: by their own Awake (a second copy of a
// long-lived object), and all at once when the engine ends.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace moto {
namespace {

// The first of its kind stays; any later one destroys its own object.
struct Single : Behaviour {
  static inline Ref<Single> first;
  bool enabledCalled = false;
  void Awake() override {
    if (first)
      engine().Destroy(gameObject());
    else
      first = this;
  }
  void OnEnable() override { enabledCalled = true; }
};

TEST(SelfDestroy, ASecondCopyGoesAtCreationOutsideAFrame) {
  Engine engine;
  engine.DontDestroyOnLoad(engine.CreateObject("a"));
  engine.CreateObject("a").AddComponent<Single>();
  {
    auto batch = engine.DeferAwake();
    engine.CreateObject("b").AddComponent<Single>();
    engine.CreateObject("c").AddComponent<Single>();
  }
  engine.CreateObject("d").AddComponent<Single>();
  EXPECT_EQ(engine.FindObjectsOfType<Single>().size(), 1u);
  EXPECT_TRUE(Single::first);
  EXPECT_TRUE(Single::first->enabledCalled);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.objectCount(), 2u);  // "a" twice: the kept one and the first Single's
}

TEST(SelfDestroy, EndingTheEngineFreesManyRootObjects) {
  auto engine = std::make_unique<Engine>();
  for (int i = 0; i < 10; ++i) engine->CreateObject("root" + std::to_string(i));
  engine->DontDestroyOnLoad(engine->CreateObject("kept"));
  engine->Frame(1.0f / 60.0f);
  engine.reset();  // would walk a list it frees from
  SUCCEED();
}

}  // namespace
}  // namespace moto
