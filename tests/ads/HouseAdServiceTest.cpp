// The house ads: loading and its failures, the events of both ad kinds in
// order and once each, closing, the close delay on real time, headless
// runs, and the panel in the overlay.
#include <gmock/gmock.h>

#include <cmath>

#include "ads/HouseAdsFixture.h"

namespace moto::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- loading -------------------------------------------------------------------------

TEST_F(HouseAdsTest, LoadsFillOrFailWithTheServicesMessage) {
  // Each row sends one interstitial and the shared video through the same settings, so both kinds
  // must report the same outcome in the same words.
  struct Case {
    const char* what;
    float fillRate;
    const char* forcedFailure;
    const char* expected;
  };
  const Case cases[] = {
      {"every load fills", 1.0f, "", "loaded"},
      {"nothing fills", 0.0f, "", "failed:No fill"},
      {"a forced failure wins over the fill rate", 1.0f, "Network unreachable", "failed:Network unreachable"},
  };
  auto video = ads.GetRewardBasedVideo();
  Watch(*video);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads.settings().fillRate = c.fillRate;
    ads.settings().forcedFailure = c.forcedFailure;
    // The interstitial is made anew for each row, while the video is one object for all of them
    // and carries its state from row to row.
    auto interstitial = ads.CreateInterstitial("unit-i");
    Watch(*interstitial);
    interstitial->LoadAd(AdRequest());
    video->LoadAd(AdRequest(), "unit-v");
    Frames(3);
    // One outcome from each ad, and nothing more. Take has to empty the record as well as return
    // it, or the next row would find this row's events in front of its own.
    EXPECT_THAT(Take(), ElementsAre(c.expected, c.expected));
    const bool filled = std::string(c.expected) == "loaded";
    EXPECT_EQ(interstitial->IsLoaded(), filled);
    EXPECT_EQ(video->IsLoaded(), filled);
    interstitial->Destroy();
    if (filled) {  // use the video up so the next row loads afresh
      video->Show();
      Frames(2);
      // The video is let close by itself only for this clean-up. The setting goes back to false
      // for the later rows, and the last Take throws away the events of the showing, which are not
      // what this test is about.
      ads.settings().autoClose = true;
      Frames(2);
      ads.settings().autoClose = false;
      Take();
    }
  }
  EXPECT_FALSE(offMainThread);
  EXPECT_FALSE(nested);
}

// Draws 400 loads at a share of 0.3. About 120 should fill, and the tolerance of 0.07 accepts
// roughly 92 to 148, about three standard deviations either way, so chance alone seldom fails it.
TEST_F(HouseAdsTest, FillRateIsTheShareOfLoadsThatFill) {
  ads.settings().fillRate = 0.3f;
  auto interstitial = ads.CreateInterstitial("unit-i");
  int filled = 0, failed = 0;
  interstitial->OnAdLoaded.Subscribe([&] { ++filled; });
  interstitial->OnAdFailedToLoad.Subscribe([&](const std::string&) { ++failed; });
  for (int i = 0; i < 400; ++i) {
    interstitial->LoadAd(AdRequest());
    Frames(1);
    if (interstitial->IsLoaded()) {  // spend it
      interstitial->Destroy();
      // A loaded ad is replaced by a new object, which has none of the old one's handlers; without
      // subscribing again its outcomes would go uncounted and the sum below would fall short of
      // 400.
      interstitial = ads.CreateInterstitial("unit-i");
      interstitial->OnAdLoaded.Subscribe([&] { ++filled; });
      interstitial->OnAdFailedToLoad.Subscribe([&](const std::string&) { ++failed; });
    }
  }
  EXPECT_EQ(filled + failed, 400);
  EXPECT_NEAR(filled / 400.0, 0.3, 0.07);
}

// A handler that retries on failure gets one failure per frame: what it
// posts waits for the next frame instead of running inside it.
TEST_F(HouseAdsTest, RetryingFromAFailureHandlerWaitsAFrame) {
  ads.settings().forcedFailure = "Timed out";
  auto video = ads.GetRewardBasedVideo();
  int failures = 0, depth = 0, deepest = 0;
  video->OnAdFailedToLoad.Subscribe([&](const std::string&) {
    // The depth rises on entry and falls on exit. If LoadAd reported its failure from inside the
    // call, the handler would enter itself and the deepest value would reach 2.
    deepest = std::max(deepest, ++depth);
    ++failures;
    video->LoadAd(AdRequest(), "unit-v");
    --depth;
  });
  video->LoadAd(AdRequest(), "unit-v");
  Frames(5);
  // One failure comes from the load above and four from the handler's own retries, one in each of
  // the five frames.
  EXPECT_EQ(failures, 5);
  EXPECT_EQ(deepest, 1);
}

TEST_F(HouseAdsTest, LoadingTakesItsTimeOnTheRealClock) {
  // Half a second is 30 frames at 60 a second, so the two checks below stand five frames before
  // and five frames after the load is due. With the time scale at zero, a load timed on game time
  // would never finish.
  ads.settings().loadSeconds = 0.5f;
  engine.time().timeScale = 0.0f;  // the game is paused; ads still load
  auto video = ads.GetRewardBasedVideo();
  Watch(*video);
  video->LoadAd(AdRequest(), "unit-v");
  video->LoadAd(AdRequest(), "unit-v");  // joins the load under way: one outcome
  Frames(25);                            // 0.42 s
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_THAT(Take(), IsEmpty());
  Frames(10);  // 0.58 s
  EXPECT_TRUE(video->IsLoaded());
  EXPECT_THAT(Take(), ElementsAre("loaded"));
}

TEST_F(HouseAdsTest, RequestsKeepTheirTestDevicesInOrder) {
  auto interstitial = ads.CreateInterstitial("unit-i");
  interstitial->LoadAd(AdRequest().AddTestDevice("SIMULATOR").AddTestDevice("device-42"));
  // Read straight after the call, with no frame in between: the request is recorded when LoadAd is
  // called, not when its outcome arrives.
  EXPECT_THAT(ads.lastRequest().testDevices(), ElementsAre("SIMULATOR", "device-42"));
  EXPECT_EQ(ads.requestCount(), 1);
}

// --- showing ---------------------------------------------------------------------------

TEST_F(HouseAdsTest, InterstitialSendsLoadedOpeningClosedOnceEach) {
  ads.settings().autoClose = true;
  auto interstitial = ads.CreateInterstitial("unit-i");
  Watch(*interstitial);
  interstitial->LoadAd(AdRequest());
  Frames(2);
  ASSERT_TRUE(interstitial->IsLoaded());
  interstitial->Show();
  // Checked before another frame runs, so the ad has to be given up inside Show itself and not
  // when the panel opens or closes.
  EXPECT_FALSE(interstitial->IsLoaded()) << "showing uses the ad up";
  Frames(10);
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "closed"));
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(ads.adOnScreen());
  // The same object can be loaded again once its panel has closed; a new interstitial is not
  // needed for each showing.
  interstitial->LoadAd(AdRequest());
  Frames(1);
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_FALSE(offMainThread);
  EXPECT_FALSE(nested);
}

TEST_F(HouseAdsTest, VideoSendsLoadedOpeningStartedRewardedClosedOnceEach) {
  ads.settings().autoClose = true;
  // A video of 0.2 s lasts 12 frames, so the 30 frames run below cover its opening, its whole
  // length, the reward and the close.
  ads.settings().videoSeconds = 0.2f;
  ads.settings().rewardType = "coins";
  ads.settings().rewardAmount = 10.0;
  auto video = ads.GetRewardBasedVideo();
  EXPECT_EQ(video, ads.GetRewardBasedVideo()) << "one shared video object";
  Watch(*video);
  video->LoadAd(AdRequest(), "unit-v");
  Frames(2);
  video->Show();
  EXPECT_FALSE(video->IsLoaded());
  Frames(30);
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "started", "rewarded:coins:10", "closed"));
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_FALSE(offMainThread);
  EXPECT_FALSE(nested);
}

TEST_F(HouseAdsTest, VideoClosedBeforeItsEndPaysNothing) {
  ads.settings().videoSeconds = 5.0f;
  // The button's place is taken from the painter for this screen size, so the presses below follow
  // the button if its layout changes. They aim at the middle of it.
  const HouseAdRect button = HouseAdPainter::CloseButton(engine.screen().width, engine.screen().height);
  const Vec2 onButton = (button.min + button.max) * 0.5f;
  struct Case {
    const char* what;
    std::function<void(Input&)> press;
    bool closes;
  };
  const Case cases[] = {
      {"Escape", [](Input& in) { in.SetKey(KeyCode::Escape, true); }, true},
      {"click on the close button",
       [&](Input& in) {
         in.SetMousePosition(onButton);
         in.SetMouseButton(0, true);
       },
       true},
      {"tap on the close button",
       [&](Input& in) {
         in.SetTouches({{1, onButton, TouchPhase::Began}});
       },
       true},
      {"click elsewhere",
       [](Input& in) {
         // A point away from the close button: the press must leave the panel up, which shows that
         // it is the button that closes and not any click.
         in.SetMousePosition({20.0f, 600.0f});
         in.SetMouseButton(0, true);
       },
       false},
  };
  auto video = ads.GetRewardBasedVideo();
  Watch(*video);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video->LoadAd(AdRequest(), "unit-v");
    Frames(2);
    video->Show();
    Frames(60);  // a second of the five
    ASSERT_TRUE(ads.adOnScreen());
    Press(c.press);
    Frames(1);
    EXPECT_EQ(ads.adOnScreen(), !c.closes);
    // No row expects a reward, since only one of the video's five seconds has played by the time
    // of the press.
    std::vector<std::string> expected{"loaded", "opening", "started"};
    if (c.closes) expected.push_back("closed");
    EXPECT_EQ(Take(), expected);
    if (!c.closes) {
      // The row whose click closed nothing still has its video up. Escape ends it so that no ad is
      // left on the screen, and this late close pays nothing either.
      PressEscape();
      EXPECT_THAT(Take(), ElementsAre("closed"));
    }
  }
}

TEST_F(HouseAdsTest, InterstitialClosesOnlyAfterItsDelayOnTheRealClock) {
  ads.settings().closeDelaySeconds = 1.0f;
  engine.time().timeScale = 0.0f;  // what the game does on "opening"
  auto interstitial = ads.CreateInterstitial("unit-i");
  Watch(*interstitial);
  interstitial->LoadAd(AdRequest());
  Frames(2);
  interstitial->Show();
  // These 30 frames and the 35 below make about 1.08 s, so the first Escape falls well inside the
  // one-second delay and the second just past it. Game time stands still throughout, so only the
  // real clock can let the ad close.
  Frames(30);  // half a second up
  PressEscape();
  EXPECT_TRUE(ads.adOnScreen()) << "too early to close";
  Frames(35);
  PressEscape();
  EXPECT_FALSE(ads.adOnScreen());
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "closed"));
}

// A damaged setting must not leave the game paused behind an ad for good.
TEST_F(HouseAdsTest, DelaysThatAreNotNumbersStillLetTheAdClose) {
  // An ordered comparison with a NaN is false, so a wait written as "elapsed >= delay" would never
  // end. The few frames given to each step below mean that such a value has to act as no wait at
  // all.
  ads.settings().closeDelaySeconds = std::nanf("");
  ads.settings().videoSeconds = std::nanf("");
  ads.settings().loadSeconds = std::nanf("");
  ads.settings().autoClose = true;
  auto interstitial = ads.CreateInterstitial("unit-i");
  auto video = ads.GetRewardBasedVideo();
  Watch(*interstitial);
  Watch(*video);
  interstitial->LoadAd(AdRequest());
  Frames(2);
  interstitial->Show();
  Frames(3);
  video->LoadAd(AdRequest(), "unit-v");
  Frames(2);
  video->Show();
  Frames(3);
  // Both ads must go through their full run of events, the video's reward included; a missing
  // "closed" is what would keep a game paused.
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "closed", "loaded", "opening", "started",
                                  "rewarded:coins:1", "closed"));
}

TEST_F(HouseAdsTest, ShowingAnUnloadedAdDoesNothingAndSaysSo) {
  auto interstitial = ads.CreateInterstitial("unit-i");
  auto video = ads.GetRewardBasedVideo();
  Watch(*interstitial);
  Watch(*video);
  interstitial->Show();
  video->Show();
  Frames(5);
  // No "opening" may be sent for an ad that never appears: a game that pauses on it would wait for
  // a "closed" that does not come. The refusal shows in the log alone.
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(ads.adOnScreen());
  EXPECT_TRUE(logs.Has("interstitial unit-i shown before it loaded"));
  EXPECT_TRUE(logs.Has("rewarded video shown before it loaded"));
}

TEST_F(HouseAdsTest, OneAdOnTheScreenAtATime) {
  auto interstitial = ads.CreateInterstitial("unit-i");
  auto video = ads.GetRewardBasedVideo();
  interstitial->LoadAd(AdRequest());
  video->LoadAd(AdRequest(), "unit-v");
  Frames(2);
  // Nothing closes the interstitial here, so it is still up when the video is asked for. An
  // accepted Show would use the video up at once; a refused one must leave it ready for later.
  interstitial->Show();
  Frames(2);
  video->Show();
  EXPECT_TRUE(video->IsLoaded()) << "a refused video stays loaded";
  EXPECT_TRUE(logs.Has("another ad is on the screen"));
}

// The game destroys an interstitial to make the next; one on screen must
// still close, or a game paused for it would never resume.
TEST_F(HouseAdsTest, DestroyingAnInterstitialCancelsItsLoadButNotItsPanel) {
  ads.settings().loadSeconds = 0.1f;
  auto loading = ads.CreateInterstitial("unit-a");
  Watch(*loading);
  loading->LoadAd(AdRequest());
  loading->Destroy();
  // The load would take about 6 frames, so 20 frames without an event show that it was cancelled
  // and not just late.
  Frames(20);
  EXPECT_THAT(Take(), IsEmpty());

  auto shown = ads.CreateInterstitial("unit-b");
  Watch(*shown);
  shown->LoadAd(AdRequest());
  Frames(10);
  shown->Show();
  Frames(2);
  shown->Destroy();
  // The test gives up its own handle as well, so the panel and the handlers that report its close
  // must be kept alive by something other than the caller.
  shown.reset();
  PressEscape();
  EXPECT_FALSE(ads.adOnScreen());
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "closed"));
}

// Loading the shared video again while it plays fetches the next one; the
// one on screen still pays.
TEST_F(HouseAdsTest, ReloadingTheVideoWhileItPlaysKeepsThePlayingOne) {
  ads.settings().videoSeconds = 0.5f;
  ads.settings().autoClose = true;
  auto video = ads.GetRewardBasedVideo();
  Watch(*video);
  video->LoadAd(AdRequest(), "unit-v");
  Frames(2);
  video->Show();
  Frames(2);
  // Asked for two frames into a video of about 30, so the second "loaded" falls between "started"
  // and the reward of the first.
  video->LoadAd(AdRequest(), "unit-v");
  Frames(60);
  EXPECT_THAT(Take(), ElementsAre("loaded", "opening", "started", "loaded", "rewarded:coins:1", "closed"));
  // The close belongs to the video that was playing and must not clear the one fetched meanwhile.
  EXPECT_TRUE(video->IsLoaded());
}

// --- headless runs -----------------------------------------------------------------------

TEST(HouseAdsHeadless, NothingWaitsAndAdsCloseThemselves) {
  LogCapture logs;
  Engine engine;  // headless
  HouseAdService& ads = HouseAdService::Install(engine);
  EXPECT_EQ(AdService::Find(engine), &ads);
  // A second Install on the same engine returns the service already there, so settings and ads are
  // not split between two of them.
  EXPECT_EQ(&HouseAdService::Install(engine), &ads);
  std::vector<std::string> seen;
  auto video = ads.GetRewardBasedVideo();
  video->OnAdLoaded.Subscribe([&] { seen.push_back("loaded"); });
  video->OnAdRewarded.Subscribe([&](const AdReward&) { seen.push_back("rewarded"); });
  video->OnAdClosed.Subscribe([&] { seen.push_back("closed"); });
  video->LoadAd(AdRequest(), "unit-v");
  engine.Frame(kFrame);
  EXPECT_TRUE(video->IsLoaded()) << "loaded on the next frame";
  video->Show();
  for (int i = 0; i < 2; ++i) engine.Frame(kFrame);  // opens, then pays and closes
  // Opening and started are missing only because this test does not subscribe to them.
  EXPECT_THAT(seen, ElementsAre("loaded", "rewarded", "closed"));
  EXPECT_FALSE(ads.adOnScreen());
}

TEST(HouseAdsHeadless, AWindowGetsRealDelaysAndAPlayerToClose) {
  Engine engine{EngineConfig{.dataDir = "", .seed = 1, .headless = false}};
  // Read straight after Install, before anything changes them: these are the values a windowed
  // engine starts with. No ad is shown here.
  const HouseAdSettings& s = HouseAdService::Install(engine).settings();
  EXPECT_GT(s.loadSeconds, 0.0f);
  EXPECT_GT(s.closeDelaySeconds, 0.0f);
  EXPECT_GT(s.videoSeconds, 0.0f);
  EXPECT_FALSE(s.autoClose);
}

// What the game under the panel reads of the input each frame (at the UI's
// place in the frame, before the ads).
class GameReader : public EngineSystem {
 public:
  explicit GameReader(Engine& e) : engine_(e) {}
  void BeginFrame() override {
    const Input& in = engine_.input();
    // Press, hold and release are joined in one test, so a frame adds at most one click even when
    // the button goes down and up within it, and a button still held adds one on each further
    // frame.
    if (in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0) || in.GetMouseButton(0)) ++clicks;
    if (!in.touches().empty()) ++touches;
    // Only the press counts for Escape; unlike the mouse and touches, a key held down adds nothing
    // on later frames.
    if (in.GetKeyDown(KeyCode::Escape)) ++escapes;  // what pauses
  }
  int clicks = 0, touches = 0, escapes = 0;

 private:
  Engine& engine_;
};

// The press that closes an ad is the ad's: the pause button under its close
// button, or Escape's pause, never sees it, not even as the finger or the
// button lets go a few frames later. The next press reaches the game.
TEST_F(HouseAdsTest, ThePressThatClosesAnAdNeverReachesTheGame) {
  GameReader& game = engine.AddSystem<GameReader>(900, engine);
  const HouseAdRect button = HouseAdPainter::CloseButton(engine.screen().width, engine.screen().height);
  const Vec2 onButton = (button.min + button.max) * 0.5f;
  struct Case {
    const char* what;
    std::function<void(Input&)> press;
    std::function<void(Input&)> release;
  };
  const Case cases[] = {
      {"Escape", [](Input& in) { in.SetKey(KeyCode::Escape, true); },
       [](Input& in) { in.SetKey(KeyCode::Escape, false); }},
      {"click held for a few frames",
       [&](Input& in) {
         in.SetMousePosition(onButton);
         in.SetMouseButton(0, true);
       },
       [](Input& in) { in.SetMouseButton(0, false); }},
      {"quick click within one frame",
       [&](Input& in) {
         // Both edges fall in the same frame, so this row's release has nothing left to do. It
         // covers a click that is over before the next frame could see it held.
         in.SetMousePosition(onButton);
         in.SetMouseButton(0, true);
         in.SetMouseButton(0, false);
       },
       [](Input&) {}},
      {"tap held for a few frames", [&](Input& in) { in.BeginTouch(1, onButton); },
       [&](Input& in) { in.EndTouch(1, onButton); }},
  };
  auto ad = ads.CreateInterstitial("unit-i");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ad->LoadAd(AdRequest());
    Frames(2);
    ad->Show();
    Frames(3);
    ASSERT_TRUE(ads.adOnScreen());
    // Cleared once the ad is up, so the counts below cover only the press that closes it, the
    // frames it is held and its release.
    game.clicks = game.touches = game.escapes = 0;
    device.next = c.press;
    Frames(4);  // closed on the first; still held on the others
    EXPECT_FALSE(ads.adOnScreen());
    device.next = c.release;
    // The release comes when the panel is already gone. The frames after it check that the ad
    // still keeps the end of its own press from the game.
    Frames(3);
    EXPECT_EQ(game.clicks, 0);
    EXPECT_EQ(game.touches, 0);
    EXPECT_EQ(game.escapes, 0);
    device.next = c.press;  // the panel is gone: this one is the game's
    // One frame only: a held click or touch would be counted again on the next, and the sum would
    // no longer be 1. Each row uses one kind of input, so just one counter moves.
    Frames(1);
    EXPECT_EQ(game.clicks + game.touches + game.escapes, 1);
    // Let go before the next row, or its ad would open with this row's input still held.
    device.next = c.release;
    Frames(2);
  }
}

// --- the panel ------------------------------------------------------------------------------

TEST_F(HouseAdsTest, ThePanelIsDrawnExactlyWhileAnAdIsUp) {
  engine.AddSystem<OverlayClearer>(900, engine);
  ads.settings().closeDelaySeconds = 1.0f;
  std::vector<std::string> texts;
  // The strings of every frame gather in one list, so the checks below ask whether a text is among
  // them and not how often it was drawn.
  ads.textPainter = [&](OverlayDrawList&, const HouseAdText& t) { texts.push_back(t.text); };
  auto interstitial = ads.CreateInterstitial("unit-i");
  interstitial->LoadAd(AdRequest().AddTestDevice("SIMULATOR"));
  Frames(2);
  EXPECT_TRUE(engine.overlay().indices.empty()) << "loaded is not shown";
  interstitial->Show();
  Frames(1);
  const OverlayDrawList& list = engine.overlay();
  // A quad is two triangles, or 6 indices, so this asks for more than 50 quads.
  ASSERT_GT(list.indices.size(), 6u * 50u) << "a full panel, not a stray quad";
  // The backdrop comes first and covers the whole screen.
  EXPECT_EQ(list.vertices[0].position, Vec2(0.0f));
  // Vertices 0 and 2 are opposite corners of the first quad: the screen's origin and its full
  // width and height. With an alpha of 1, nothing of the game shows through it.
  EXPECT_EQ(list.vertices[2].position, Vec2(float(engine.screen().width), float(engine.screen().height)));
  EXPECT_EQ(list.vertices[0].color.a, 1.0f);
  EXPECT_THAT(texts, ::testing::Contains(HouseAdSettings::DefaultCreatives().front().title));
  EXPECT_THAT(texts, ::testing::Contains("TEST AD"));
  // With the frame already run since Show, this makes 61 frames, just past the one-second close
  // delay, so the Escape that follows is accepted.
  Frames(60);
  PressEscape();  // closes in this frame's first slot: nothing drawn
  EXPECT_FALSE(ads.adOnScreen());
  EXPECT_TRUE(engine.overlay().indices.empty());
}

}  // namespace
}  // namespace moto::test
