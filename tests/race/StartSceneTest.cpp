// The start scene: frame rate, the loading dots and the way to the menu.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "race/LoadingDots.h"
#include "scenes/Scenes.h"

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(StartScene, SetsSixtyFramesAndMovesOnToTheMenu) {
  Engine engine;
  RegisterGameScenes(engine.scenes());
  std::vector<std::string> loaded;
  // The listener is added before the first load, so "start" itself is recorded and the list shows
  // the whole route, with no scene loaded twice or in between.
  engine.scenes().AddActiveSceneChanged(
      [&](const std::string&, const std::string& next) { loaded.push_back(next); });
  engine.scenes().LoadScene("start");
  // Nothing here asks for the menu: the start scene has to move on by itself within these five
  // frames.
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  EXPECT_EQ(loaded, (std::vector<std::string>{"start", "menu1"}));
  EXPECT_EQ(engine.Find("baslangicSahne"), nullptr);
}

TEST(StartScene, MenuAlsoLoadsByItsPath) {
  Engine engine;
  RegisterGameScenes(engine.scenes());
  EXPECT_TRUE(engine.scenes().LoadScene("leveller_son/menu1"));
  // The active name is the bare "menu1", without the folder used to load it.
  EXPECT_EQ(engine.scenes().activeSceneName(), "menu1");
}

// Adds nothing to Behaviour; it is only a component for the coroutine to be started on.
class DotsHost : public Behaviour {};

// The text after each 0.3 s step, for the start scene (cycling) and a level
// loader (once through, then "Loading..." stays).
TEST(LoadingDots, CycleOnTheStartSceneAndStopOnLevelLoaders) {
  const struct {
    bool cycle;
    std::vector<std::string> texts;
    // What the coroutine leaves in a after eight steps: cycling, two full rounds of four texts end
    // back at 0; once through, it stays at 4.
    int finalA;
  } cases[] = {
      {true,
       {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading.", "Loading..", "Loading..."},
       0},
      {false,
       {"Loading", "Loading.", "Loading..", "Loading...", "Loading...", "Loading...", "Loading...",
        "Loading..."},
       4},
  };
  for (const auto& c : cases) {
    Engine engine;
    GameObject& go = engine.CreateObject("loading");
    Text& text = go.AddComponent<Text>();
    int a = 0;
    go.AddComponent<DotsHost>().StartCoroutine(LoadingDots(&text, a, 0.3f, c.cycle));
    std::vector<std::string> seen;
    for (int step = 0; step < 8; ++step) {
      // 18 frames of 1/60 s make one 0.3 s step, so each text is sampled once.
      for (int f = 0; f < 18; ++f) engine.Frame(kFrame);  // 0.3 s
      seen.push_back(text.text);
    }
    EXPECT_EQ(seen, c.texts) << (c.cycle ? "start scene" : "level loader");
    EXPECT_EQ(a, c.finalA);
  }
}

}  // namespace
}  // namespace moto
