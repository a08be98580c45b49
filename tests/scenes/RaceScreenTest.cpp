// The race screen of a real race scene: the result card keeps every control
// inside it at the phone and tablet aspects the game runs on, the race's
// controls go behind it, and the stars and coins arrive one after another.
#include <gtest/gtest.h>

#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/crashFail.h"
#include "race/denemeBslngc.h"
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

// The gap and speed plot strip shares the card with the stars, coins, time
// and buttons without covering any of them (the card scales as one, so one
// screen shape shows it for all).
TEST_F(RaceScreenScene, TheRunPlotSitsClearOfTheCardsOtherParts) {
  Finish(5);
  canvasObject->GetComponent<Canvas>()->Layout(1920, 1080);
  const GameObject* plot = engine->FindIncludingInactive("runPlot");
  ASSERT_TRUE(plot);
  const UiRect p = plot->GetComponent<RectTransform>()->canvasRect();
  int others = 0;
  for (Transform* child : card->transform().children()) {
    const RectTransform* r = child->gameObject().GetComponent<RectTransform>();
    if (&child->gameObject() == plot || !r) continue;
    const UiRect o = r->canvasRect();
    ++others;
    EXPECT_FALSE(p.min.x < o.max.x && o.min.x < p.max.x && p.min.y < o.max.y && o.min.y < p.max.y)
        << "the run plot covers " << child->gameObject().name();
  }
  EXPECT_GT(others, 10);
}

TEST_F(RaceScreenScene, TheRaceScreensControlsHideBehindTheResultCard) {
  for (const char* name : {objectnames::kGazFren, "restartBtn", "cameraBtn", "pauseBtn", "miniMapCamera"})
    ASSERT_TRUE(engine->Find(name)) << name << " is shown while racing";
  Finish(3);
  EXPECT_TRUE(card->activeInHierarchy());
  EXPECT_TRUE(engine->Find("finishShade"));
  for (const char* name : {objectnames::kGazFren, objectnames::kSolSag, "restartBtn", "cameraBtn", "pauseBtn",
                           "miniMapCamera", "hizVeZamanPanel", "placeReadout", "head1"})
    EXPECT_FALSE(engine->Find(name)) << name << " shows around the result card";
}

TEST_F(RaceScreenScene, TheRaceLostCardHidesTheRaceScreensControls) {
  engine->Find(objectnames::kFailPanel)->GetComponent<crashFail>()->isFail = true;
  engine->Frame(kFrame);
  EXPECT_TRUE(engine->Find("failsub"));
  for (const char* name : {objectnames::kGazFren, objectnames::kSolSag, "restartBtn", "cameraBtn", "pauseBtn",
                           "miniMapCamera", "hizVeZamanPanel", "head2", "placeReadout"})
    EXPECT_FALSE(engine->Find(name)) << name << " shows around the race-lost card";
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

// The count is spoken, the result panel and the race-lost card have their
// music.
TEST_F(RaceScreenScene, TheRaceHasItsVoiceAndMusic) {
  const denemeBslngc* count = engine->Find(objectnames::kGenelOyunScript)->GetComponent<denemeBslngc>();
  ASSERT_TRUE(count && count->uc && count->iki && count->bir && count->go);
  EXPECT_EQ(count->uc->name(), "countdown_three");
  EXPECT_EQ(count->go->name(), "countdown_go");
  EXPECT_TRUE(screen->finish);
  EXPECT_TRUE(engine->Find(objectnames::kFailPanel)->GetComponent<crashFail>()->finish);
}

// The buttons of the result and fail cards, pressed, and the scene they
// lead to.
struct RaceCardButtons : ::testing::Test {
  void Load(const std::string& scene) {
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = dir.path(), .seed = 3, .headless = true});
    RegisterRaceScenes(engine->scenes());
    engine->scenes().Register("leveller_son/menu1", [](Engine& e) { e.CreateObject("menuStub"); });
    ASSERT_TRUE(engine->scenes().LoadScene(scene));
    for (int i = 0; i < 3; ++i) engine->Frame(kFrame);
  }
  // Opens both cards (a finish and a lost race at once), presses the
  // button `name` on them and runs the frame the load happens in.
  void Press(const char* name) {
    engine->Find(objectnames::kGenelOyunScript)->GetComponent<oynamaEkranYonetim>()->isFinish = true;
    engine->Find(objectnames::kFailPanel)->GetComponent<crashFail>()->isFail = true;
    engine->Frame(kFrame);
    GameObject* o = engine->Find(name);
    ASSERT_TRUE(o) << name;
    Button* b = o->GetComponent<Button>();
    ASSERT_TRUE(b) << name << " is no button";
    b->Press();
    engine->Frame(kFrame);
  }
  const std::string& Scene() const { return engine->scenes().activeSceneName(); }
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

// A free ride's NEXT, REPLAY and RETRY stay in the free rides, even when
// the ride was started straight (no "freeridelvl" written by the menu).
TEST_F(RaceCardButtons, FreeRideCardsRideTheFreeRides) {
  Load("lvl_freeride2");
  Press("next_btn");
  EXPECT_EQ(Scene(), "lvl_freeride3");
  Press("replay_btn");
  EXPECT_EQ(Scene(), "lvl_freeride3");
  Press("retry");
  EXPECT_EQ(Scene(), "lvl_freeride3");
  Load("lvl_freeride4");
  Press("next_btn");
  EXPECT_EQ(Scene(), "lvl_freeride1") << "after the fourth ride, the first";
}

// The race-lost card offers the race again, the career levels and the main
// menu.
TEST_F(RaceCardButtons, TheFailCardLeadsToTheMainMenu) {
  Load("lvl1");
  for (const char* name : {"retry", "menu", "mainMenu"})
    EXPECT_TRUE(engine->FindIncludingInactive(name)) << name;
  Press("mainMenu");
  EXPECT_TRUE(engine->Find("menuStub"));
  EXPECT_FALSE(playerPrefsDegerleri::control && playerPrefsDegerleri::control->levelfinishToSingleRaceMenu)
      << "the main menu, not the career levels";
}

}  // namespace
}  // namespace moto::test
