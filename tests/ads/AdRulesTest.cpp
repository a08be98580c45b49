// When the level loads and the buttons show ads: the no-ads state, and the
// interstitial skipped once after a result-panel video.
#include <gtest/gtest.h>

#include "ads/AdCalls.h"
#include "race/LoaderFixture.h"

namespace moto::test {
namespace {

using AdRules = LoaderFixture;

TEST(AdRuleTable, LevelLoadInterstitial) {
  const struct {
    int noads;
    bool isRewardedAd;
    int adsControlfromPlayFab;
    bool shows;
  } cases[] = {
      {0, false, 0, true},  {0, true, 0, false},  // after a result-panel video
      {0, true, 1, true},                         // the back-end wants it anyway
      {1, false, 0, false}, {1, true, 1, false},  // no ads is no ads
  };
  for (const auto& c : cases) {
    playerPrefsDegerleri store;
    store.noads = c.noads;
    store.isRewardedAd = c.isRewardedAd;
    store.adsControlfromPlayFab = c.adsControlfromPlayFab;
    EXPECT_EQ(LevelLoadShowsInterstitial(store), c.shows)
        << c.noads << " " << c.isRewardedAd << " " << c.adsControlfromPlayFab;
  }
}

// Every way into a level: the career menu, the next level or retry, free ride.
TEST_F(AdRules, LevelLoadsShowTheirAdUnlessThePlayerHasNoAds) {
  for (int noads : {0, 1}) {
    SCOPED_TRACE(Str("noads ", noads));
    TearDown();
    SetUp();
    Boot("menu1");
    store->noads = noads;
    RequestRace(7);  // career menu -> lvl7
    Frames(4);
    ASSERT_EQ(engine->scenes().activeSceneName(), "lvl7");
    EXPECT_EQ(InterstitialsShown(), noads ? 0 : 1);
    RequestRace(3);  // next level -> lvl3
    Frames(4);
    ASSERT_EQ(engine->scenes().activeSceneName(), "lvl3");
    EXPECT_EQ(InterstitialsShown(), noads ? 0 : 2);
    engine->scenes().LoadScene("leveller_son/menu1");
    Frames(2);
    RequestFreeRide(2);
    Frames(4);
    ASSERT_EQ(engine->scenes().activeSceneName(), "lvl_freeride2");
    EXPECT_EQ(VideosShown(), noads ? 0 : 1);
    // The buttons show theirs whatever the state.
    ShowResultPanelVideo(*store);
    Frames(4);
    ShowShopVideo(*store, 100);
    Frames(4);
    EXPECT_EQ(VideosShown(), noads ? 2 : 3);
  }
}

// After the result panel's video the next level load skips its interstitial
// (unless the back-end says otherwise); the one after shows it again.
TEST_F(AdRules, AResultPanelVideoSkipsTheNextInterstitialOnce) {
  const struct {
    const char* from;  // the retry in the race scene, or the career menu
    int adsControlfromPlayFab;
    int afterFirstLoad;
  } cases[] = {
      {"lvl7", 0, 0},
      {"lvl7", 1, 1},
      {"menu1", 0, 0},
      {"menu1", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(c.from, " adsControlfromPlayFab ", c.adsControlfromPlayFab));
    TearDown();
    SetUp();
    Boot(c.from);
    store->adsControlfromPlayFab = c.adsControlfromPlayFab;
    store->tempcoin = 150;
    ShowResultPanelVideo(*store);
    Frames(4);
    ASSERT_TRUE(store->isRewardedWatch);
    ASSERT_TRUE(store->isRewardedAd);
    RequestRace(7);
    Frames(4);
    ASSERT_EQ(loaded.back(), "lvl7");
    EXPECT_EQ(InterstitialsShown(), c.afterFirstLoad);
    EXPECT_FALSE(store->isRewardedAd);  // cleared as the level took over
    RequestRace(7);
    Frames(4);
    EXPECT_EQ(InterstitialsShown(), c.afterFirstLoad + 1);
  }
}

// A race scene that starts with no interstitial loaded fetches a video.
TEST_F(AdRules, ARaceStartFetchesAVideoOnlyWithoutAnInterstitial) {
  Boot("lvl7");
  int requests = house->requestCount();
  PrepareRaceVideo();
  EXPECT_EQ(house->requestCount(), requests) << "an interstitial is loaded";
  house->settings().forcedFailure = "No fill";
  ads->ShowInterstitial();  // uses it up; its replacement fails
  Frames(4);
  requests = house->requestCount();
  PrepareRaceVideo();
  EXPECT_EQ(house->requestCount(), requests + 1);
}

}  // namespace
}  // namespace moto::test
