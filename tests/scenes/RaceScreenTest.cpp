// The race screen of a real race scene: the result card keeps every control
// inside it at the phone and tablet aspects the game runs on, the race's
// controls go behind it, and the stars and coins arrive one after another.
#include <gtest/gtest.h>

#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"
#include "scenes/RaceScene.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct RaceScreenScene : ::testing::Test {
  void SetUp() override {
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = dir.path(), .seed = 3, .headless = true});
    RegisterRaceScenes(engine->scenes());
    ASSERT_TRUE(engine->scenes().LoadScene("lvl1"));
    for (int i = 0; i < 3; ++i) engine->Frame(kFrame);
    canvasObject = engine->Find(objectnames::kCanvas);
    card = engine->FindIncludingInactive("finishPanel");
    ASSERT_TRUE(canvasObject && card);
    screen = engine->Find(objectnames::kGenelOyunScript)->GetComponent<oynamaEkranYonetim>();
    ASSERT_TRUE(screen);
  }
  // Opens the result card as the finish would, with this many stars won.
  void Finish(int stars) {
    denemeFinishv2* finish = engine->FindObjectsOfType<denemeFinishv2>().front();
    finish->bitisYildizGosterim(stars);
    finish->totalGainedCoin = 50 * stars;
    screen->isFinish = true;
    engine->Frame(kFrame);
  }
  TempDir dir;
  std::unique_ptr<Engine> engine;
  GameObject* canvasObject = nullptr;
  GameObject* card = nullptr;
  oynamaEkranYonetim* screen = nullptr;
};

bool Inside(const UiRect& inner, const UiRect& outer) {
  constexpr float kSlack = 0.5f;  // canvas units of rounding
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

void ExpectInside(Transform& parent, const UiRect& card) {
  for (Transform* child : parent.children()) {
    if (const RectTransform* r = child->gameObject().GetComponent<RectTransform>()) {
      EXPECT_TRUE(Inside(r->canvasRect(), card)) << child->gameObject().name() << " sticks out of the card";
    }
    ExpectInside(*child, card);
  }
}

TEST_F(RaceScreenScene, EveryControlOfTheResultCardStaysInsideItOnEveryScreenShape) {
  Finish(5);
  for (int i = 0; i < 120; ++i) engine->Frame(kFrame);  // the stars have popped in
  const struct {
    const char* shape;
    int width, height;
  } screens[] = {
      {"16:9", 1920, 1080},       {"4:3 tablet", 1440, 1080},       {"19.5:9 phone", 2340, 1080},
      {"20:9 phone", 2400, 1080}, {"16:9 small window", 1280, 720},
  };
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  for (const auto& s : screens) {
    SCOPED_TRACE(s.shape);
    canvas.Layout(s.width, s.height);
    const UiRect screenRect{{0, 0}, canvas.size()};
    const UiRect cardRect = card->GetComponent<RectTransform>()->canvasRect();
    EXPECT_TRUE(Inside(cardRect, screenRect)) << "the card leaves the screen";
    ExpectInside(card->transform(), cardRect);
  }
}

TEST_F(RaceScreenScene, TheRaceScreensControlsHideBehindTheResultCard) {
  for (const char* name : {objectnames::kGazFren, "restartBtn", "cameraBtn", "pauseBtn", "miniMapCamera"})
    ASSERT_TRUE(engine->Find(name)) << name << " is shown while racing";
  Finish(3);
  EXPECT_TRUE(card->activeInHierarchy());
  EXPECT_TRUE(engine->Find("finishShade"));
  for (const char* name : {objectnames::kGazFren, objectnames::kSolSag, "restartBtn", "cameraBtn", "pauseBtn",
                           "miniMapCamera", "hizVeZamanPanel"})
    EXPECT_FALSE(engine->Find(name)) << name << " shows around the result card";
}

TEST_F(RaceScreenScene, StarsPopInOneByOneAndTheCoinsCountUp) {
  Finish(3);
  Text* coins = card->transform().Find("kazanilanCoin")->gameObject().GetComponent<Text>();
  std::vector<Transform*> stars;
  for (Transform* child : card->transform().children())
    if (child->gameObject().name() == "star") stars.push_back(child);
  ASSERT_EQ(stars.size(), 5u);
  auto grown = [&] {
    int n = 0;
    for (Transform* s : stars)
      if (s->gameObject().activeSelf() && s->localScale().x > 0.99f) ++n;
    return n;
  };
  std::vector<int> seen;  // the distinct counts of grown stars, in order
  std::vector<int> coinsSeen;
  for (int i = 0; i < 240; ++i) {
    if (seen.empty() || seen.back() != grown()) seen.push_back(grown());
    const int c = std::stoi(coins->text);
    if (coinsSeen.empty() || coinsSeen.back() != c) coinsSeen.push_back(c);
    engine->Frame(kFrame);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "three stars, one after another";
  ASSERT_GE(coinsSeen.size(), 5u) << "the coins count up rather than jump";
  EXPECT_EQ(coinsSeen.front(), 0);
  EXPECT_EQ(coinsSeen.back(), 150);
  EXPECT_TRUE(std::is_sorted(coinsSeen.begin(), coinsSeen.end()));
}

}  // namespace
}  // namespace moto::test
