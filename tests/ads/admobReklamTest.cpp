// The advertising component over the headless house ads: set-up, requests
// with their test devices, the log lines, the reload check, the time scale
// while an interstitial is up and the reward payout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdCalls.h"
#include "ads/HouseAdsFixture.h"
#include "platform/core/Files.h"
#include "race/LoaderFixture.h"
#include "scenes/Scenes.h"

namespace moto::test {
namespace {

using ::testing::ElementsAre;

class Admob : public LoaderFixture {
 protected:
  // The component's own lines, in order, taken out of the log.
  std::vector<std::string> AdLines() {
    std::vector<std::string> out;
    for (const auto& l : logs.lines)
      if (l.starts_with("Handle") || l.ends_with("is not ready yet")) out.push_back(l);
    logs.lines.clear();
    return out;
  }
  MotorCrossPlayerCoinData SavedFile() const {
    std::string error;
    auto d = MotorCrossPlayerCoinData::Decode(ReadFile(dir + kSaveFileName).value_or(""), &error);
    EXPECT_TRUE(d) << error;
    return d.value_or(MotorCrossPlayerCoinData{});
  }
  // A race just finished: its coins are in, and pending for a video.
  void FinishLikeRace() {
    store->coin = 1000;
    store->tempcoin = 150;
    store->isRewardedWatch = false;
  }
};

TEST_F(Admob, SetUpInitialisesTheServiceAndLoadsOneAdOfEachKind) {
  const struct {
    bool isTestAd;
    std::vector<std::string> devices;
  } cases[] = {
      {false, {}}, {true, {"SIMULATOR", "device-1"}},  // the simulator first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isTestAd ? "test ads" : "paid ads");
    TearDown();
    SetUp();
    Boot("menu1", true, TestAdUnits(c.isTestAd));
    EXPECT_TRUE(house->initialized());
    EXPECT_EQ(house->applicationId(), "app-test");
    ASSERT_TRUE(ads->interstitial && ads->rewardBasedVideo);
    EXPECT_EQ(ads->interstitial->adUnitId(), "unit-interstitial");
    EXPECT_TRUE(ads->interstitial->IsLoaded());
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
    EXPECT_EQ(house->lastRequest().testDevices(), c.devices);
    EXPECT_EQ(ads->CreateAdRequest().testDevices(), c.devices);
    EXPECT_EQ(admobReklam::instance.get(), ads);
  }
}

TEST_F(Admob, EveryEventWritesItsLine) {
  house->settings().rewardAmount = 2.5;
  house->settings().rewardType = "coins";
  Boot("menu1");
  EXPECT_THAT(AdLines(), ElementsAre("HandleInterstitialLoaded event received",
                                     "HandleRewardBasedVideoLoaded event received"));
  ads->ShowInterstitial();
  Frames(4);
  EXPECT_THAT(AdLines(), ElementsAre("HandleInterstitialOpened event received",
                                     "HandleInterstitialClosed event received",
                                     "HandleInterstitialLoaded event received"));
  ads->ShowRewardBasedVideo();
  Frames(4);
  EXPECT_THAT(AdLines(), ElementsAre("HandleRewardBasedVideoOpened event received",
                                     "HandleRewardBasedVideoStarted event received",
                                     "HandleRewardBasedVideoRewarded event received for 2.5 coins",
                                     "HandleRewardBasedVideoClosed event received",
                                     "HandleRewardBasedVideoLoaded event received"));
  // The house ads never lead out of the game; a phone's service does.
  ads->interstitial->OnAdLeavingApplication.Raise();
  ads->rewardBasedVideo->OnAdLeavingApplication.Raise();
  EXPECT_THAT(AdLines(), ElementsAre("HandleInterstitialLeftApplication event received",
                                     "HandleRewardBasedVideoLeftApplication event received"));
}

TEST_F(Admob, TheRewardLineShowsTheServicesAmountAsAPlainDecimal) {
  const struct {
    double amount;
    const char* text;
  } cases[] = {{1.0, "1"}, {2.5, "2.5"}, {0.1, "0.1"}, {1000000.0, "1000000"}, {-3.0, "-3"}};
  Boot("menu1");
  for (const auto& c : cases) {
    AdLines();
    ads->HandleRewardBasedVideoRewarded(AdReward{"gems", c.amount});
    EXPECT_THAT(AdLines(),
                ElementsAre(Str("HandleRewardBasedVideoRewarded event received for ", c.text, " gems")));
  }
}

// Failed loads are only logged; shows without an ad start a load; the check
// every 2400 frames (on the 2401st) retries what is still missing.
TEST_F(Admob, FailedLoadsAreLoggedAndRetriedByTheReloadCheck) {
  house->settings().forcedFailure = "Network down";
  Boot("menu1");  // set-up ran on frame 1
  EXPECT_THAT(AdLines(),
              ElementsAre("HandleInterstitialFailedToLoad event received with message: Network down",
                          "HandleRewardBasedVideoFailedToLoad event received with message: Network down"));
  ads->ShowInterstitial();
  ads->ShowRewardBasedVideo();
  Frames(2);
  EXPECT_THAT(AdLines(),
              ElementsAre("Interstitial is not ready yet", "Reward based video ad is not ready yet",
                          "HandleInterstitialFailedToLoad event received with message: Network down",
                          "HandleRewardBasedVideoFailedToLoad event received with message: Network down"));
  house->settings().forcedFailure.clear();
  const int requests = house->requestCount();
  Frames(2400 - 5);  // up to frame 2400
  EXPECT_EQ(ads->frameCount, 2400);
  EXPECT_EQ(house->requestCount(), requests);
  Frames(1);
  EXPECT_EQ(ads->frameCount, 0);
  EXPECT_GT(house->requestCount(), requests);
  Frames(2);
  EXPECT_THAT(AdLines(), ElementsAre("HandleInterstitialLoaded event received",
                                     "HandleRewardBasedVideoLoaded event received"));
  EXPECT_TRUE(ads->interstitial->IsLoaded());
  EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
}

// Sets the game's pace at its set-up, as a race's bikes do.
class PaceAtStart : public Behaviour {
 public:
  float pace = 1.0f;
  void Start() override { engine().time().timeScale = pace; }
};

// The world stands still behind the ad and runs again once it is closed.
// A race scene that loads under the ad sets its own pace (its bikes' set-up
// chooses 1.2): the world still waits for the ad, then runs at that pace.
// A video (over a free ride's load or the result card) holds the world the
// same way and gives back the pace it found.
TEST_F(Admob, TimeScaleIsZeroWhileAnAdIsUp) {
  const struct {
    const char* what;
    bool video;
    float paceBefore;
    float paceSetUnderTheAd;  // 0: nobody sets one
    float paceAfter;
  } cases[] = {
      {"interstitial, nothing changes the pace", false, 1.0f, 0.0f, 1.0f},
      {"interstitial, a race set up under the ad", false, 1.0f, 1.2f, 1.2f},
      {"video, a free ride set up under the ad", true, 1.0f, 1.2f, 1.2f},
      {"video over a race's result card", true, 1.2f, 0.0f, 1.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // a fresh engine and data folder for each case
    SetUp();
    house->settings().autoClose = false;  // nobody closes it yet
    house->settings().videoSeconds = 0.0f;
    Boot("lvl7");
    engine->time().timeScale = c.paceBefore;
    if (c.video)
      ads->ShowRewardBasedVideo();
    else
      ads->ShowInterstitial();
    Frames(2);
    ASSERT_TRUE(house->adOnScreen());
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    if (c.paceSetUnderTheAd > 0.0f)
      engine->CreateObject("bike").AddComponent<PaceAtStart>().pace = c.paceSetUnderTheAd;
    const double gameTime = engine->time().time;
    Frames(30);
    EXPECT_EQ(engine->time().time, gameTime);
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    house->settings().autoClose = true;  // the player closes it
    Frames(2);
    EXPECT_FALSE(house->adOnScreen());
    EXPECT_EQ(engine->time().timeScale, c.paceAfter);
    Frames(1);
    EXPECT_GT(engine->time().time, gameTime);
  }
}

// The race just run pays a second time; the save file shows it.
TEST_F(Admob, AResultPanelVideoPaysTheRacesCoinsOnceWhateverTheServiceReports) {
  house->settings().rewardAmount = 10.0;
  Boot("lvl7");
  FinishLikeRace();
  ShowResultPanelVideo(*store);
  Frames(4);
  EXPECT_EQ(store->coin, 1150);
  EXPECT_EQ(store->tempcoin, 0);
  EXPECT_TRUE(store->isRewardedWatch);
  EXPECT_TRUE(store->isRewardedAd);
  EXPECT_EQ(SavedFile().coinData, 1150);
  EXPECT_EQ(cloud->sent.back(), "coin=1150");

  ShowResultPanelVideo(*store);  // a second video in the same race
  Frames(4);
  EXPECT_EQ(VideosShown(), 2);
  EXPECT_EQ(store->coin, 1150);
  EXPECT_EQ(SavedFile().coinData, 1150);
}

// Closed before its end: nothing paid, and the race's reward stays pending
// for the next video that runs to the end.
TEST_F(Admob, AVideoClosedEarlyPaysNothingAndKeepsThePendingCoins) {
  auto& device = engine->AddSystem<ScriptedDevice>(100, *engine);
  house->settings().autoClose = false;
  house->settings().videoSeconds = 5.0f;
  Boot("lvl7");
  FinishLikeRace();
  ShowResultPanelVideo(*store);
  Frames(60);  // one second of five
  ASSERT_TRUE(house->adOnScreen());
  device.next = [](Input& in) { in.SetKey(KeyCode::Escape, true); };
  Frames(2);
  ASSERT_FALSE(house->adOnScreen());
  EXPECT_EQ(store->coin, 1000);
  EXPECT_EQ(store->tempcoin, 150);
  EXPECT_FALSE(store->isRewardedWatch);
  EXPECT_EQ(Count("HandleRewardBasedVideoClosed event received"), 1);

  device.next = [](Input& in) { in.SetKey(KeyCode::Escape, false); };
  house->settings().videoSeconds = 0.0f;
  house->settings().autoClose = true;
  Frames(3);  // the closed video was reloaded
  ads->ShowRewardBasedVideo();
  Frames(4);
  EXPECT_EQ(store->coin, 1150);
  EXPECT_EQ(store->tempcoin, 0);
}

TEST_F(Admob, AShopVideoPaysExactlyItsCoinsOverAPendingRaceReward) {
  house->settings().rewardAmount = 10.0;
  Boot("menu1");
  FinishLikeRace();
  ShowShopVideo(*store, 250);
  Frames(4);
  EXPECT_EQ(store->coin, 1250);
  EXPECT_EQ(store->tempcoin, 0);
  EXPECT_FALSE(store->isRewardedAd);  // the next level load keeps its interstitial
  EXPECT_EQ(SavedFile().coinData, 1250);
}

// The start scene holds the component; entering it again leaves the first.
TEST_F(Admob, TheStartSceneHoldsTheOneInstanceAcrossLoads) {
  RegisterGameScenes(engine->scenes());
  engine->scenes().LoadScene("start");
  Frames(5);
  ASSERT_EQ(engine->scenes().activeSceneName(), "menu1");
  admobReklam* first = admobReklam::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "admobReklam");
  EXPECT_TRUE(first->interstitial && first->interstitial->IsLoaded());
  auto video = first->rewardBasedVideo;
  EXPECT_EQ(video->OnAdRewarded.handlerCount(), 1u);

  engine->scenes().LoadScene("start");
  Frames(5);
  EXPECT_EQ(admobReklam::instance.get(), first);
  EXPECT_EQ(engine->FindObjectsOfType<admobReklam>().size(), 1u);
  EXPECT_EQ(video->OnAdRewarded.handlerCount(), 1u);

  engine->Destroy(first->gameObject());  // its handlers go with it
  Frames(1);
  EXPECT_EQ(video->OnAdRewarded.handlerCount(), 0u);
  EXPECT_EQ(video->OnAdLoaded.handlerCount(), 0u);
}

}  // namespace
}  // namespace moto::test
