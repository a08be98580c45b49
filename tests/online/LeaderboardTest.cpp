// The level leaderboards: rows and time texts, names met twice, entries
// without a name, the refresh schedule, the cache file (round trip and a
// damaged file) and the advertising switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/OnlineFixture.h"
#include "online/PlayFabLeaderBoard.h"
#include "platform/core/Files.h"
#include "progress/SaveFiles.h"
#include "progress/liderboardText.h"

namespace moto::test {
namespace {

class LeaderboardTest : public OnlineFixture {
 protected:
  static online::LeaderboardEntry Named(const std::string& name, std::int32_t value) {
    return {0, "id-" + name, name, value};
  }
  static online::LeaderboardEntry Unnamed(const std::string& id, std::int32_t value) {
    return {0, id, std::nullopt, value};
  }
  void Fetch(int level) {
    sign->refreshLeaderboardlevel(level);
    Settle();
  }
  std::string Row(int level, int row) const { return sign->leaderBoardTxt[10 * (level - 1) + row - 1]; }
  std::string Time(int level, int row) const { return sign->leaderBoardSureTxt[10 * (level - 1) + row - 1]; }
};

TEST(LeaderboardTimeText, HundredthsAsMinutesSecondsHundredths) {
  struct Case {
    int hundredths;
    const char* text;
  } cases[] = {
      {12345, "02:03:45"}, {300, "00:03:00"},  // 3 s
      {6000, "01:00:00"},  {299, "00:02:99"},  // below 3 s counts in hundredths like every other time
      {0, "00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignInOtomatik::levelZamanDakikaSaniyeCevrim(c.hundredths), c.text) << c.hundredths;
}

TEST_F(LeaderboardTest, RowsOfAFetchedLevel) {
  Launch();
  SignInAs("rider_a");
  for (int row = 1; row <= 10; ++row) sign->leaderBoardTxt[20 + row - 1] = "old " + std::to_string(row);
  client->boards["level3"] = {Named("Ayla", -12345), Named("Bora", -300), Unnamed("P3", -6000)};
  Fetch(3);
  sign->showLeaderBoardLevel(3);
  EXPECT_EQ(Row(3, 1), "1 Ayla");
  EXPECT_EQ(Time(3, 1), "02:03:45");
  EXPECT_EQ(Row(3, 2), "2 Bora");
  EXPECT_EQ(Time(3, 2), "00:03:00");
  EXPECT_EQ(Row(3, 3), "3 P3") << "an entry without a name shows its player identifier";
  EXPECT_EQ(Time(3, 3), "01:00:00");
  EXPECT_EQ(Row(3, 4), "old 4") << "rows the fetch did not reach keep their texts";
  EXPECT_EQ(sign->liderboardSayac[2], 2) << "only named entries count";
  EXPECT_EQ(Pref("liderboardlevel3"), 1);
  EXPECT_EQ(Pref("liderboardlevel4"), 0);

  const auto before = sign->leaderBoardTxt;
  sign->showLeaderBoardLevel(21);
  sign->showLeaderBoardLevel(0);
  EXPECT_EQ(sign->leaderBoardTxt, before);
}

// The rows whose times the service rode again are marked, row by row, and
// a later fetch without the mark takes it away.
TEST_F(LeaderboardTest, VerifiedTimesAreMarkedRowByRow) {
  Launch();
  SignInAs("rider_v");
  online::LeaderboardEntry checked = Named("Ayla", -12345);
  checked.verified = true;
  client->boards["level2"] = {checked, Named("Bora", -13000)};
  Fetch(2);
  sign->showLeaderBoardLevel(2);
  EXPECT_TRUE(sign->leaderBoardVerified[10]);
  EXPECT_FALSE(sign->leaderBoardVerified[11]);
  EXPECT_EQ(Time(2, 1), "02:03:45") << "the time text itself stays as it was";

  client->boards["level2"] = {Named("Ayla", -12345)};
  Fetch(2);
  sign->showLeaderBoardLevel(2);
  EXPECT_FALSE(sign->leaderBoardVerified[10]);
}

TEST_F(LeaderboardTest, NameMetTwiceEndsTheTable) {
  Launch();
  SignInAs("rider_b");
  client->boards["level1"] = {Named("Ayla", -100), Named("Bora", -200), Named("Ayla", -300),
                              Named("Cem", -400)};
  Fetch(1);
  ASSERT_EQ(sign->LeaderboardLevel[0].size(), 2u);
  EXPECT_EQ(sign->LeaderboardLevel[0][1].first, "Bora");
  EXPECT_EQ(sign->liderboardSayac[0], 2);
}

TEST_F(LeaderboardTest, NothingWhileSignedOut) {
  Launch();
  client->boards["level1"] = {Named("Ayla", -100)};
  Frames(60 * 30);
  EXPECT_TRUE(client->boardReads.empty());
  sign->LeaderboardLevel[0].Add("Ayla", 100);
  sign->showLeaderBoardLevel(1);
  EXPECT_EQ(Row(1, 1), "");
}

// Frames of a third of a second (the engine's longest): levels 1-8 are due
// 20 s apart from 10 s, levels 9-20 on the same spacing after them, each
// again 600 s later; the cache file follows after 300 s.
TEST_F(LeaderboardTest, RefreshScheduleAndCacheWrite) {
  Launch();
  SignInAs("rider_c");
  client->boards["level1"] = {Named("Ayla", -4520)};
  client->boardReads.clear();
  const float dt = 1.0f / 3.0f;
  auto runTo = [&](float seconds) {
    while (sign->time < seconds) {
      engine->Frame(dt);
      client->DeliverReplies();
    }
  };
  runTo(9.5f);
  EXPECT_TRUE(client->boardReads.empty());
  runTo(10.5f);
  EXPECT_EQ(client->boardReads, (std::vector<std::string>{"level1"}));
  runTo(160.5f);
  EXPECT_EQ(client->boardReads.size(), 8u);
  EXPECT_EQ(client->boardReads.back(), "level8");
  runTo(390.5f);
  ASSERT_EQ(client->boardReads.size(), 20u);
  EXPECT_EQ(client->boardReads[8], "level9");
  EXPECT_EQ(client->boardReads.back(), "level20");

  sign->showLeaderBoardLevel(1);
  runTo(600.5f);
  Settle();
  const auto bytes = ReadFile(dir.path() + kLeaderboardCacheFileName);
  ASSERT_TRUE(bytes) << "written after 300 s";
  std::string error;
  const auto record = liderboardText::Decode(*bytes, &error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->names[0], "1 Ayla");
  EXPECT_EQ(record->times[0], "00:45:20");
  runTo(610.5f);
  EXPECT_EQ(client->boardReads.size(), 21u);
  EXPECT_EQ(client->boardReads.back(), "level1");
}

// Names, times and the rows whose times the service rode again come back
// as they were saved.
TEST_F(LeaderboardTest, CacheFileRoundTrip) {
  Launch();
  sign->leaderBoardTxt[0] = "1 Ayla";
  sign->leaderBoardSureTxt[0] = "02:03:45";
  sign->leaderBoardVerified[0] = true;
  sign->leaderBoardTxt[1] = "2 Bora";
  sign->leaderBoardSureTxt[1] = "02:10:00";
  sign->leaderBoardTxt[199] = "10 Zeki";
  sign->leaderBoardSureTxt[199] = "09:59:99";
  sign->leaderBoardVerified[199] = true;
  sign->leaderBoardVerified[150] = true;  // a marked row without a time saves nothing
  sign->SaveLiderBoard();
  const auto names = sign->leaderBoardTxt;
  const auto times = sign->leaderBoardSureTxt;
  engine.reset();
  Create();  // becomes the live instance: the cache is read
  EXPECT_EQ(sign->leaderBoardTxt, names);
  EXPECT_EQ(sign->leaderBoardSureTxt, times);
  for (std::size_t slot = 0; slot < 200; ++slot)
    EXPECT_EQ(sign->leaderBoardVerified[slot], slot == 0 || slot == 199) << "slot " << slot;
}

TEST_F(LeaderboardTest, DamagedCacheIsKeptAsideAndTheServicesStillSetUp) {
  const std::string path = dir.path() + kLeaderboardCacheFileName;
  ASSERT_TRUE(WriteFileAtomic(path, std::string("\x00\x01\x00\x00garbage", 11)));
  Launch();
  EXPECT_EQ(SignInOtomatik::signOtomatik.get(), sign);
  for (const std::string& t : sign->leaderBoardTxt) EXPECT_EQ(t, "");
  EXPECT_TRUE(FileExists(path + ".damaged"));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(sign->sceneName, "menu1") << "set-up ran";
  EXPECT_FALSE(sign->firstLogin);
}

TEST_F(LeaderboardTest, AdvertisingSwitchIsTheTopBestTime) {
  Launch();
  client->boards["BestTime"] = {Named("ops", 1)};
  SignInAs("rider_d");  // the switch is read after the sign-in
  EXPECT_EQ(store->adsControlfromPlayFab, 1);
  client->boards["BestTime"] = {};
  sign->adsDatafromLeaderBoard();
  Settle();
  EXPECT_EQ(store->adsControlfromPlayFab, 1) << "an empty board leaves the switch";
}

// The panel shows what the fetch before the press brought.
TEST_F(LeaderboardTest, ThreeRowPanelLagsOnePress) {
  Launch();
  PlayFabLeaderBoard& panel = engine->CreateObject("panel").AddComponent<PlayFabLeaderBoard>();
  panel.birinci = &engine->CreateObject("1").AddComponent<Text>();
  panel.ikinci = &engine->CreateObject("2").AddComponent<Text>();
  panel.ucuncu = &engine->CreateObject("3").AddComponent<Text>();
  client->boards["level1"] = {Named("Ayla", -100), Unnamed("P2", -200)};
  panel.showLeaderBoard();
  EXPECT_TRUE(client->boardReads.empty()) << "nothing while signed out";
  SignInAs("panel_rider");
  panel.showLeaderBoard();
  EXPECT_EQ(panel.birinci->text, "");
  Settle();
  panel.showLeaderBoard();
  EXPECT_EQ(panel.birinci->text, "1 Ayla 4294967196");
  EXPECT_EQ(panel.ikinci->text, "2 P2 4294967096");
  EXPECT_EQ(panel.ucuncu->text, "");
}

}  // namespace
}  // namespace moto::test
