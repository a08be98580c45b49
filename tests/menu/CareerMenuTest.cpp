// The career level menu of "menu1" as the player meets it: coming back from
// a race to the page left, choosing a level and starting it, the packs'
// locked look by stars, the leaderboard rows, and the registration screen.
#include <algorithm>
#include <array>
#include <chrono>

#include "menu/MenuFixture.h"
#include "menu/singleMenu_yonetim.h"
#include "online/OnlineFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "race/denemeFinishv2.h"
#include "scenes/level/LevelSource.h"
#include "scenes/menu/CareerLevelTimes.h"

namespace moto::test {
namespace {

constexpr const char* kCard = "Canvas/careerPanel/card/";

class CareerMenu : public MenuFixture {
 protected:
  SignInOtomatik* online = nullptr;

  // The start scene's store and ads, here with the online services over the
  // embedded back-end, then the menu.
  void BootOnline() {
    engine->AddSystem<BackendSystem>(
        0, std::make_unique<EmbeddedBackendClient>(dir + "/backend.db", OnlineSettings{}, CheapHashing()));
    {
      auto batch = engine->DeferAwake();
      store = &engine->CreateObject("playerPrefsDegerleri").AddComponent<playerPrefsDegerleri>();
      store->SetCredentialStore(std::make_shared<MemoryCredentialStore>());
      store->SetCloud(cloud);
      online = &engine->CreateObject("PlayfabObject").AddComponent<SignInOtomatik>();
    }
    engine->scenes().LoadScene("menu1");
    Frames(3);
  }
  void ReloadMenu() {
    engine->scenes().LoadScene("leveller_son/menu1");
    Frames(3);
  }
  // Also below inactive objects, which the engine's search skips.
  GameObject& At(const std::string& path) const {
    const std::size_t slash = path.find('/');
    GameObject* root = engine->FindIncludingInactive(path.substr(0, slash));
    Transform* t = root && slash != std::string::npos ? root->transform().Find(path.substr(slash + 1))
                   : root                             ? &root->transform()
                                                      : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : *root;
  }
  bool Active(const std::string& path) const { return At(path).activeInHierarchy(); }
  std::string TextOf(const std::string& path) const { return Get<Text>(path).text; }
};

TEST_F(CareerMenu, BackFromARaceReopensThePageLeftAndTheMainMenuStartsOnPageOne) {
  Boot();
  store->levelEkranYer = 1;
  store->levelfinishToSingleRaceMenu = true;  // as the pause screen leaves it
  ReloadMenu();
  EXPECT_TRUE(Active("Canvas/careerPanel"));
  EXPECT_FALSE(Active(std::string(kCard) + "levelPage1"));
  EXPECT_TRUE(Active(std::string(kCard) + "levelPage2"));
  EXPECT_TRUE(Active(std::string(kCard) + "solOk"));
  EXPECT_FALSE(Active(std::string(kCard) + "sagOk"));
  EXPECT_FALSE(Active("sosyalMenu/rateUs"));
  EXPECT_FALSE(store->levelfinishToSingleRaceMenu);
  EXPECT_EQ(store->levelEkranYer, 1);

  // An open information panel closes with the page; the menu closes to 99
  // and opens again from the main menu on the first page.
  const std::string card = kCard;
  EXPECT_EQ(
      Script("press " + card + "levelPage2/level14\nexpect-active " + card + "levelInfo true\n" + "press " +
             card + "solOk\nexpect-active " + card + "levelInfo false\n" + "expect-active " + card +
             "levelPage1 true\nexpect-active " + card + "solOk false\n" + "press " + card +
             "sagOk\nexpect-active " + card + "levelPage2 true\n" + "press " + card + "back\nwait 60\n"),
      "");
  EXPECT_EQ(store->levelEkranYer, 99);
  EXPECT_EQ(Script("press Canvas/singleRaceButton\nwait 30\nexpect-active " + card + "levelPage1 true\n" +
                   "expect-active " + card + "levelPage2 false\nexpect-active " + card + "sagOk true\n"),
            "");
  EXPECT_EQ(store->levelEkranYer, 0);
}

// The card says what there is to beat: the best time, or that there is
// none, and the time each count of stars asks for (level 1's table: one
// star above 160 s, five at or under 90 s).
TEST_F(CareerMenu, TheLevelCardShowsTheBestAndTheStarTimes) {
  Boot();
  store->levelBestTimes[0] = 95.25f;
  const std::string info = std::string(kCard) + "levelInfo/";
  EXPECT_EQ(Script("press Canvas/singleRaceButton\nwait 30\npress " + std::string(kCard) +
                   "levelPage1/level1\nwait 1\nexpect-text " + info + "bestTime Your best 01:35:25\n" +
                   "press " + std::string(kCard) + "levelPage1/level2\nwait 1\nexpect-text " + info +
                   "bestTime No best time yet\n"),
            "");
  EXPECT_EQ(CareerLevelTimes::StarsLine(denemeFinishv2::StarTimes(1, 0.0f, 0.0f)),
            "\u26055 1:30  \u26054 1:54  \u26053 2:17  \u26052 2:40");
  // Each level's own times, read when its card is first shown: level 7 has
  // no file and is generated then; back on level 1, its times again.
  const auto stars = [](int n) {
    const LevelLoadResult level = LevelForScene({LevelKind::Career, n});
    return CareerLevelTimes::StarsLine(
        denemeFinishv2::StarTimes(n, level.level->minCoinTime, level.level->maxCoinTime));
  };
  ASSERT_NE(stars(7), stars(1));
  EXPECT_EQ(Script("press " + std::string(kCard) + "levelPage1/level7\nwait 1\nexpect-text " + info +
                   "starTimes " + stars(7) + "\npress " + std::string(kCard) + "levelPage1/level1\nwait 1\n" +
                   "expect-text " + info + "starTimes " + stars(1) + "\n"),
            "");
}

TEST_F(CareerMenu, LevelSevenShowsItsPanelAndTheStartControlLoadsLvl7) {
  engine->scenes().Register("lvl7", [](Engine& e) { e.CreateObject("careerTrack"); });
  Boot();
  const std::string card = kCard;
  const std::string info = card + "levelInfo/";
  // Level 7 is in a pack still locked on a fresh save: it stays pressable.
  EXPECT_EQ(Script("press Canvas/singleRaceButton\nwait 30\npress " + card + "levelPage1/level7\n" +
                   "expect-text " + info + "title LEVEL7\n" + "expect-text " + info +
                   "desc1 Difficulty: Medium\n" + "expect-active " + card + "registerPrompt true\n"),
            "");
  // No leaderboard for it yet: numbered placeholder rows.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(TextOf(info + "name" + std::to_string(i)), std::to_string(i + 1) + ". ---");
    EXPECT_EQ(TextOf(info + "time" + std::to_string(i)), "--:--");
  }
  EXPECT_EQ(Script("press " + info + "startRace\nexpect-pref secilenLevel 7\nwait-scene lvl7 30\n"), "");
  EXPECT_EQ(store->secilenLevel, 7);
  EXPECT_EQ(store->raceControl, 0);  // taken by the loader
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), "lvl7"), loaded.end());
}

TEST_F(CareerMenu, PacksShowLockedUntilThePackBeforeHasItsStars) {
  struct Case {
    const char* what;
    std::array<int, 8> stars;  // levels 1-8
    bool pack2, pack3;
  } const cases[] = {
      {"fresh save", {0, 0, 0, 0, 0, 0, 0, 0}, false, false},
      {"six stars over pack 1", {2, 2, 1, 1, 0, 0, 0, 0}, true, false},
      {"one star short", {2, 1, 1, 1, 0, 0, 0, 0}, false, false},
      {"plenty but a level without a star", {5, 5, 5, 0, 0, 0, 0, 0}, false, false},
      {"packs 1 and 2 done", {5, 5, 5, 5, 2, 2, 2, 2}, true, true},
  };
  Boot();
  const std::string page = std::string(kCard) + "levelPage1/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->levelStars = {};
    std::copy(c.stars.begin(), c.stars.end(), store->levelStars.begin());
    ReloadMenu();
    auto& menu = Get<singleMenu_yonetim>("singleMenu_yonetim");
    EXPECT_EQ(menu.YildizKontrolLevelPacket1, c.pack2);
    EXPECT_EQ(menu.YildizKontrolLevelPacket2, c.pack3);
    EXPECT_EQ(menu.packStarTotal(1), c.stars[0] + c.stars[1] + c.stars[2] + c.stars[3]);
    for (const char* level : {"level5", "level8"})
      EXPECT_EQ(At(page + level + "/lock").activeSelf(), !c.pack2) << level;
    EXPECT_EQ(At(page + "level9/lock").activeSelf(), !c.pack3);
    EXPECT_EQ(At(page + "level1").GetComponentInChildren<Text>(true)->text, "1");
  }
}

TEST_F(CareerMenu, ALevelWithADeliveredBoardShowsItsTenRows) {
  BootOnline();
  ASSERT_TRUE(online);
  // As the services leave a board read in an earlier run: three named rows.
  online->liderboardSayac[2] = 1;
  for (int i = 0; i < 10; ++i) {
    online->leaderBoardTxt[20 + i] = i < 3 ? std::to_string(i + 1) + " rider" + std::to_string(i) : "";
    online->leaderBoardSureTxt[20 + i] = i < 3 ? "01:0" + std::to_string(i) + ":00" : "";
  }
  online->leaderBoardVerified[21] = true;  // the server rode the second row's run again
  const std::string card = kCard;
  EXPECT_EQ(Script("press Canvas/singleRaceButton\nwait 30\npress " + card + "levelPage1/level3\n"), "");
  const std::string info = card + "levelInfo/";
  EXPECT_EQ(TextOf(info + "name0"), "1 rider0");
  EXPECT_EQ(TextOf(info + "time2"), "01:02:00");
  EXPECT_EQ(TextOf(info + "time1"), "01:01:00 \u2713");
  EXPECT_EQ(TextOf(info + "name3"), "");  // every row written, also past the count
  EXPECT_EQ(TextOf(info + "time9"), "");

  // The prompt under the levels opens the registration screen above the page.
  EXPECT_EQ(Script("press " + card +
                   "registerPrompt/register\nexpect-active Canvas/registerCanvas true\n"
                   "press Canvas/registerCanvas/card/closeBtn\nexpect-active Canvas/registerCanvas false\n"
                   "expect-active Canvas/careerPanel true\n"),
            "");
}

TEST_F(CareerMenu, RegistrationMasksThePasswordAndShowsTheRefusal) {
  BootOnline();
  const std::string screen = "Canvas/registerCanvas/card/";
  EXPECT_EQ(Script("expect-active Canvas/registerTop true\npress Canvas/registerTop\n"
                   "expect-active Canvas/registerCanvas true\n"
                   "type " +
                   screen + "userName rider77\n" + "type " + screen + "password abc\n" + "expect-text " +
                   screen + "password/text ***\n"),
            "");
  EXPECT_EQ(Get<InputField>(screen + "password").text(), "abc");
  EXPECT_EQ(Script("press " + screen + "registerBtn\n"), "");
  EXPECT_EQ(TextOf(screen + "status"), "Loading...");
  auto& client = engine->GetSystem<BackendSystem>()->client();
  for (int i = 0; i < 200 && TextOf(screen + "status") == "Loading..."; ++i) {
    client.WaitAndDeliver(std::chrono::milliseconds(20));
    Frames(1);
  }
  // The typed text went out, not its mask; the screen stays open with why.
  EXPECT_EQ(online->registermenu_passwordField, "abc");
  EXPECT_EQ(TextOf(screen + "status"), "Password is invalid (6-24 characters).");
  EXPECT_TRUE(Active("Canvas/registerCanvas"));
  EXPECT_FALSE(store->is_user_special_login);

  // A login with an unknown name: the services close the screen on the
  // failure; it comes back with the reason.
  EXPECT_EQ(Script("type " + screen + "password secret99\npress " + screen + "loginBtn\n"), "");
  for (int i = 0; i < 200 && TextOf(screen + "status") == "Loading..."; ++i) {
    client.WaitAndDeliver(std::chrono::milliseconds(20));
    Frames(1);
  }
  EXPECT_TRUE(Active("Canvas/registerCanvas"));
  EXPECT_EQ(TextOf(screen + "status"), "That account could not be found.");
}

}  // namespace
}  // namespace moto::test
