// The legacy coin store and the menu's coin-and-name display.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "platform/ui/Text.h"
#include "progress/PlayerCoinData.h"
#include "progress/coinDurum.h"
#include "progress/gamecontrol.h"

namespace moto {
namespace {

class LegacyAndDisplayTest : public test::StoreFixture {};

TEST_F(LegacyAndDisplayTest, LegacyCoinsSurviveARelaunch) {
  {
    auto engine = NewEngine();
    auto& g = engine->CreateObject("gamecontrol").AddComponent<gamecontrol>();
    Text& text = engine->CreateObject("coinText").AddComponent<Text>();
    g.coinText = &text;
    g.coin = 77;
    g.SavePlayerCoinData();
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(text.text, "77");
  }
  // The file is decoded here without the component, so a wrong write and a wrong load fail on
  // different lines. A missing file becomes an empty stream, which ends at the assert below.
  const auto d = PlayerCoinData::Decode(ReadFile(dir + kLegacyCoinFileName).value_or(""), nullptr);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->coinData, 77);
  auto engine = NewEngine();
  // The block above has already destroyed the first engine, so the 77 can only come from the disk.
  // Adding the component is enough to load it; the test makes no separate load call.
  EXPECT_EQ(engine->CreateObject("gamecontrol").AddComponent<gamecontrol>().coin, 77);
}

TEST_F(LegacyAndDisplayTest, ABalanceChangeShowsOnTheNextFrame) {
  auto engine = Launch();
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  store.coin = 40;
  store.playerName = "Ece";
  Text& coins = engine->CreateObject("coinTextDurum").AddComponent<Text>();
  Text& name = engine->CreateObject("userNameTxt").AddComponent<Text>();
  auto& display = engine->CreateObject("coinDurum").AddComponent<coinDurum>();
  display.coinTextDurum = &coins;
  display.userNameTxt = &name;
  engine->Frame(1.0f / 60.0f);
  EXPECT_EQ(coins.text, "40");
  EXPECT_EQ(name.text, "Ece");
  store.coin = 90;  // as a purchase, a payout or a merge would
  store.playerName = "Ece K";
  // The second frame is the real check: a display that filled its texts once at the start would
  // still show 40 and "Ece".
  engine->Frame(1.0f / 60.0f);
  EXPECT_EQ(coins.text, "90");
  EXPECT_EQ(display.tempCoin, 90);
  EXPECT_EQ(name.text, "Ece K");
}

}  // namespace
}  // namespace moto
