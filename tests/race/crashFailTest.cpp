// The lives display on its own: icons by failCount, the flicker while a
// crash lies, the fail panel once.
#include <gtest/gtest.h>

#include "effects/flicker.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "race/crashFail.h"

namespace moto::test {
namespace {

TEST(crashFailTest, IconsFlickerAndTheFailPanelOpensOnce) {
  Engine engine;
  auto batch = std::make_unique<Engine::AwakeBatch>(engine.DeferAwake());
  GameObject& panel = engine.CreateObject("FailPanel");
  crashFail& lives = panel.AddComponent<crashFail>();
  GameObject* heads[3];
  for (int i = 0; i < 3; ++i) {
    heads[i] = &engine.CreateObject("head", &panel.transform());
    flicker& f = heads[i]->AddComponent<flicker>();
    f.image = &heads[i]->AddComponent<Image>();
    f.SetEnabled(false);
  }
  lives.head1 = heads[0];
  lives.head2 = heads[1];
  lives.head3 = heads[2];
  GameObject& sub = engine.CreateObject("failsub", &panel.transform());
  sub.SetActive(false);
  lives.failsub = &sub;
  batch.reset();
  engine.Frame(0.02f);

  struct Case {
    int failCount;
    bool crashstart;
    bool head1, head2, head3;  // still shown
    bool flicker2, flicker3;   // enabled (and staying so)
  } cases[] = {
      {0, false, true, true, true, false, false},
      {0, true, true, true, true, false, true},    // first crash lying: icon 3 flickers
      {1, false, true, true, false, false, true},  // restarted: icon 3 gone
      {1, true, true, true, false, true, true},    // second crash: icon 2 flickers
      {2, false, true, false, false, true, true},
      {3, true, false, false, false, true, true},  // third crash: the last icon goes
  };
  for (const Case& c : cases) {
    lives.failCount = c.failCount;
    lives.crashstart = c.crashstart;
    engine.Frame(0.02f);
    EXPECT_EQ(heads[0]->activeSelf(), c.head1) << c.failCount;
    EXPECT_EQ(heads[1]->activeSelf(), c.head2) << c.failCount;
    EXPECT_EQ(heads[2]->activeSelf(), c.head3) << c.failCount;
    EXPECT_EQ(heads[1]->GetComponent<flicker>()->enabled(), c.flicker2) << c.failCount;
    EXPECT_EQ(heads[2]->GetComponent<flicker>()->enabled(), c.flicker3) << c.failCount;
  }
  EXPECT_FALSE(sub.activeSelf());
  lives.isFail = true;
  engine.Frame(0.02f);
  EXPECT_TRUE(sub.activeSelf());
  EXPECT_TRUE(lives.failDone);
}

}  // namespace
}  // namespace moto::test
