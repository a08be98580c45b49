// The start countdown: its time line in scaled game time, the clips, the
// start flag, the removal of the count and the blank text while paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/denemeBslngc.h"

namespace moto::test {
namespace {

class CountdownTest : public ::testing::Test {
 protected:
  CountdownTest() {
    auto batch = engine.DeferAwake();
    GameObject& script = engine.CreateObject("genelOyunScript");
    source = &script.AddComponent<AudioSource>();
    source->playOnAwake = false;
    count = &script.AddComponent<denemeBslngc>();
    gerisay = &engine.CreateObject("gerisay");
    rect = &gerisay->AddComponent<RectTransform>();
    rect->anchoredPosition = Vec2(0, 300);
    count->te = &gerisay->AddComponent<Text>();
    count->gerisay = gerisay;
  }
  // The text shown after each 1/60 s frame, until `seconds` of game time.
  std::vector<std::string> Run(float seconds) {
    std::vector<std::string> shown;
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.Frame(1.0f / 60.0f);
      shown.push_back(gerisayAlive() ? count->te->text : "<gone>");
    }
    return shown;
  }
  bool gerisayAlive() { return engine.Find("gerisay") != nullptr; }

  Engine engine;
  AudioSource* source = nullptr;
  denemeBslngc* count = nullptr;
  GameObject* gerisay = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(CountdownTest, TimeLineOfTheCount) {
  const auto shown = Run(6.5f);
  // Frame i ends at (i + 1) / 60 s; each step starts in the frame its wait ends.
  struct Mark {
    float at;  // s
    const char* text;
  } marks[] = {{0.5f, "5"},   {1.5f, "3"},   {2.5f, "2"},     {3.5f, "1"},
               {4.5f, "G O"}, {5.5f, "G O"}, {6.4f, "<gone>"}};
  for (const Mark& m : marks) EXPECT_EQ(shown[static_cast<std::size_t>(m.at * 60)], m.text) << m.at;
  EXPECT_TRUE(count->Basladi);
  EXPECT_FALSE(count->enabled());
  EXPECT_FLOAT_EQ(count->text.g, 1.0f);  // "G O" in green
  EXPECT_FLOAT_EQ(count->text.r, 0.0f);
}

TEST_F(CountdownTest, FiveIsSilentThreeSpeaks) {
  auto clip = [](const char* name) {
    return AudioClip::Create(name, 1, 8000, std::vector<float>(800, 0.1f));
  };
  count->uc = clip("three");
  count->iki = clip("two");
  count->bir = clip("one");
  count->go = clip("go");
  Run(0.5f);
  EXPECT_FALSE(source->isPlaying());  // "5" has no clip
  Run(0.6f);
  EXPECT_EQ(count->te->text, "3");
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(CountdownTest, StartFlagAfterFiveSeconds) {
  Run(4.95f);
  EXPECT_FALSE(count->Basladi);
  Run(0.1f);
  EXPECT_TRUE(count->Basladi);
}

TEST_F(CountdownTest, NumberMovesGrowsAndFadesWhileCounting) {
  Run(0.9f);
  EXPECT_LT(rect->anchoredPosition.y, 300.0f);
  EXPECT_GT(rect->anchoredPosition.y, 150.0f);
  EXPECT_GT(rect->localScale().x, 1.5f);
  EXPECT_LT(count->text.a, 0.3f);
  Run(0.2f);  // the next step put it back
  EXPECT_FLOAT_EQ(rect->localScale().z, 1.0f);
  EXPECT_GT(count->text.a, 0.6f);
}

TEST_F(CountdownTest, PauseBlanksTheCountAndHoldsIt) {
  Run(1.2f);
  engine.time().timeScale = 0.0f;
  Run(3.0f);
  EXPECT_EQ(count->te->text, "");
  EXPECT_EQ(count->a, 3);  // no step while paused
  engine.time().timeScale = 1.0f;
  Run(0.5f);
  EXPECT_EQ(count->te->text, "");  // empty until the next step writes its number
  Run(0.4f);
  EXPECT_EQ(count->te->text, "2");
}

}  // namespace
}  // namespace moto::test
