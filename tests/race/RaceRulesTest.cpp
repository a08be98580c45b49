// The race's rules around the ride: finish and scoring, standings, the
// rider's contacts, the speed and time display, the choice of models and the
// mini-map markers — each over a small scene of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "platform/physics/BoxCollider.h"
#include "progress/StoreFixture.h"
#include "race/CollisionDetection.h"
#include "race/MotorDot.h"
#include "race/PlaceReadout.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"
#include "race/oyunBaslangicV0.h"
#include "race/siralama.h"
#include "race/siralamav2.h"

namespace moto::test {
namespace {

// These tests build small scenes in code, set by hand the values a ride would have produced, then
// call a rule directly or run a frame and read back flags, texts and store values. MakeBike
// supplies bikes whose own components are disabled, so a time, node or speed set by a test is not
// driven by them. RaceRules owns one engine and one store per test, and its helpers add finishes
// and crossings to that same engine. Start-up needs a frame, so objects are wired first, stepped
// once and only then exercised. DisplayFixture builds on this with a full set of bikes and rider
// models for the opening script.
constexpr float kFrame = 1.0f / 60.0f;

// A bike as the race rules see it: its flags and its tracker, with a
// collider on a child the way the rider's trigger and the frame sit. Its
// own steps stay off: the tests set what the ride would have set.
struct TestBike {
  GameObject* root = nullptr;
  MBike* bike = nullptr;
  AiMotorv3* tracker = nullptr;
  BoxCollider* collider = nullptr;
};

// Builds a bike with its MBike and tracker on the root and the collider on a child named "frame".
// A handler given that collider must therefore look up the hierarchy to find the bike. The engine
// owns all of it; the returned struct holds plain pointers, which are dead once the engine or the
// root goes.
TestBike MakeBike(Engine& e, const std::string& name, bool ai, Transform* parent = nullptr) {
  TestBike b;
  b.root = &e.CreateObject(name, parent);
  b.bike = &b.root->AddComponent<MBike>();
  b.bike->ai = ai;
  b.bike->SetEnabled(false);
  b.tracker = &b.root->AddComponent<AiMotorv3>();
  b.tracker->SetEnabled(false);
  GameObject& frame = e.CreateObject("frame", &b.root->transform());
  b.collider = &frame.AddComponent<BoxCollider>();
  return b;
}

class RaceRules : public StoreFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since NewEngine and AddStore come from it. The frame
    // below must pass before a test changes the store, or the store's own start-up could come
    // after the test's values.
    StoreFixture::SetUp();
    engine = NewEngine();
    store = &AddStore(*engine);
    engine->Frame(kFrame);  // the store's set-up
  }
  void TearDown() override {
    // The engine goes before the base fixture is torn down, so nothing in it outlives what the
    // base set up. From here store and screen dangle.
    engine.reset();
    StoreFixture::TearDown();
  }
  // The finish of career level `level`'s own scene, with the race screen.
  denemeFinishv2& Finish(int level, bool careerScene = true) {
    // Set before the frame that starts the finish, so the selected level is already there whenever
    // the finish reads it. Outside a career scene it becomes 0, so a test wanting a stale
    // selection must write it again after this call.
    store->secilenLevel = careerScene ? level : 0;
    // Each call adds another screen and finish to the same engine, and `screen` then points at the
    // newest one. A test that calls this twice can no longer reach the earlier screen through the
    // fixture.
    screen = &engine->CreateObject("genelOyunScript").AddComponent<oynamaEkranYonetim>();
    screen->SetEnabled(false);
    denemeFinishv2& f = engine->CreateObject("finish").AddComponent<denemeFinishv2>();
    f.ekrYnm = screen;
    f.trackLevel = level;
    f.careerScene = careerScene;
    // Despite the names, the smaller number is the better time: with these values a level 12 ride
    // of 110.0 s still earns five stars, and 200.5 s earns one.
    f.fileMinCoinTime = 200.0f;
    f.fileMaxCoinTime = 110.0f;
    f.kazanilanCoinTxt = &engine->CreateObject("coins").AddComponent<Text>();
    f.oyuncuZaman = &engine->CreateObject("time").AddComponent<Text>();
    engine->Frame(kFrame);
    return f;
  }
  // Calls the trigger handler directly, so no physics contact is needed. The finish takes the race
  // time from the tracker, so it must be written before the call.
  void Cross(denemeFinishv2& finish, TestBike& b, float time) {
    b.tracker->timeAi = time;
    finish.OnTriggerEnter(*b.collider);
  }
  std::unique_ptr<Engine> engine;
  playerPrefsDegerleri* store = nullptr;
  oynamaEkranYonetim* screen = nullptr;
};

TEST_F(RaceRules, StarsAndCoinsOnAndAroundEachThreshold) {
  const struct {
    int level;
    float time;
    int stars;
  } cases[] = {
      {1, 90.0f, 5},  {1, 90.01f, 4}, {1, 113.33f, 4}, {1, 160.0f, 2},  {1, 160.01f, 1}, {2, 58.0f, 4},
      {2, 58.01f, 3}, {2, 50.0f, 5},  {2, 74.01f, 1},  {12, 110.0f, 5}, {12, 200.5f, 1},  // beyond the table:
                                                                                          // the level file's
                                                                                          // times
  };
  for (const auto& c : cases) {
    // Coins add up over the rows because the store is shared, so the payment is checked as a
    // difference: five stars must add 250, one star 50.
    const int coinsBefore = store->coin;
    denemeFinishv2& finish = Finish(c.level);
    TestBike player = MakeBike(*engine, "player", false);
    Cross(finish, player, c.time);
    EXPECT_EQ(finish.starForTime, c.stars) << "level " << c.level << " at " << c.time;
    EXPECT_EQ(store->coin - coinsBefore, 50 * c.stars) << c.time;
    EXPECT_EQ(store->tempcoin, 50 * c.stars);
    EXPECT_EQ(finish.kazanilanCoinTxt->text, std::to_string(50 * c.stars));
    // Clears the records so the next row counts as a first finish; most rows reuse level 1 or 2
    // and would otherwise meet an earlier row's best time.
    store->levelBestTimes = {};
    store->levelStars = {};
  }
  // NaN compares false with every threshold, so no comparison can place it. The expected 3 equals
  // the last argument passed.
  EXPECT_EQ(denemeFinishv2::StarsForTime(std::numeric_limits<float>::quiet_NaN(), 160, 136, 113, 90, 3), 3);
}

TEST_F(RaceRules, BestTimeAndStarsOnlyImproveButEveryFinishPays) {
  denemeFinishv2& first = Finish(1);
  TestBike a = MakeBike(*engine, "player", false);
  Cross(first, a, 100.0f);  // 4 stars, the first time on this level
  // Slots count from zero, so level 1 is kept in index 0.
  EXPECT_EQ(store->levelBestTimes[0], 100.0f);
  EXPECT_EQ(store->levelStars[0], 4);
  EXPECT_EQ(first.oyuncuZaman->text, "01:40:00");
  const int afterFirst = store->coin;

  denemeFinishv2& slower = Finish(1);
  TestBike b = MakeBike(*engine, "player2", false);
  Cross(slower, b, 150.0f);  // 2 stars
  EXPECT_EQ(store->levelBestTimes[0], 100.0f);
  EXPECT_EQ(store->levelStars[0], 4);
  // Two stars at 50 coins each: the slower ride is paid in full although it changes neither
  // record.
  EXPECT_EQ(store->coin - afterFirst, 100);

  denemeFinishv2& equal = Finish(1);
  TestBike c = MakeBike(*engine, "player3", false);
  Cross(equal, c, 100.0f);  // equal is no new best
  // The counter belongs to this new finish object, so 0 means that this crossing sent no update;
  // the first finish's count cannot hide one.
  EXPECT_EQ(equal.playfabUpdateStatisticCounter, 0);
  EXPECT_EQ(SavedFile().besttimelevel[0], 100.0f);  // and in the save file
}

TEST_F(RaceRules, OnlyThePlayersFirstCrossingCounts) {
  denemeFinishv2& finish = Finish(1);
  TestBike rival = MakeBike(*engine, "rival", true);
  TestBike player = MakeBike(*engine, "player", false);
  Cross(finish, rival, 80.0f);  // a computer rider first: it only brakes
  EXPECT_TRUE(rival.tracker->isFinishLine);
  EXPECT_FALSE(screen->isFinish);
  // At 80 s the rival would have earned five stars and a record, so a zero here shows its time was
  // not taken.
  EXPECT_EQ(store->levelBestTimes[0], 0.0f);
  Cross(finish, player, 120.0f);
  // Read after the player's first crossing. The slower 130 s could not beat 120 s anyway, so the
  // unchanged coins and the count of 1 are what prove that the second crossing was ignored.
  const int coins = store->coin;
  Cross(finish, player, 130.0f);  // rolling back over the line
  EXPECT_TRUE(screen->isFinish);
  EXPECT_EQ(store->levelBestTimes[0], 120.0f);
  EXPECT_EQ(store->coin, coins);
  EXPECT_EQ(finish.finishSayac, 1);
}

TEST_F(RaceRules, QuickRaceAndFreeRideLeaveEveryCareerSlotAlone) {
  store->secilenLevel = 7;  // left over from an earlier career race
  denemeFinishv2& finish = Finish(3, /*careerScene=*/false);
  // Finish has just set the selection to 0, so it is put back to 7 before the crossing. Neither
  // the stale level's slot (index 6) nor the track's own (index 2) may be written.
  store->secilenLevel = 7;
  TestBike player = MakeBike(*engine, "player", false);
  Cross(finish, player, 95.0f);
  EXPECT_EQ(finish.starForTime, 5);  // scored by the track's own thresholds
  // Five stars at 50 coins: the ride still pays, though it leaves no record.
  EXPECT_EQ(store->coin, 250);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(store->levelBestTimes[static_cast<std::size_t>(i)], 0.0f) << i;
    EXPECT_EQ(store->levelStars[static_cast<std::size_t>(i)], 0) << i;
  }
}

TEST_F(RaceRules, StandingsOrderByNodeThenByWhoGotThereFirst) {
  siralama& board = engine->CreateObject("standings").AddComponent<siralama>();
  const struct {
    const char* name;
    int node;
    float at;
  } riders[] = {{"Ada", 12, 30.0f}, {"Bo", 15, 40.2f}, {"Cy", 15, 39.8f}, {"Di", 9, 20.0f}};
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject& riderRoot = engine->CreateObject(riders[i].name);
    GameObject& holder = engine->CreateObject("bikes", &riderRoot.transform());
    TestBike b = MakeBike(*engine, "bike", false, &holder.transform());
    // The recorded times are indexed by node, so the list must be longer than the highest node
    // used, here 15.
    b.tracker->zamanKayit.assign(40, 0.0f);
    // The tracker holds the node it is heading for, one past the last reached. Bo's 16 therefore
    // shows as "Bo 15", and the tie with Cy is settled by the times at index 15: 39.8 comes before
    // 40.2.
    b.tracker->currentPathObjv2 = riders[i].node + 1;
    b.tracker->zamanKayit[static_cast<std::size_t>(riders[i].node)] = riders[i].at;
    board.Motor[i] = b.tracker;
  }
  Text* lines[4];
  for (auto*& l : lines) l = &engine->CreateObject("line").AddComponent<Text>();
  board.derece1Txt = lines[0];
  board.derece2Txt = lines[1];
  board.derece3Txt = lines[2];
  board.derece4Txt = lines[3];
  // At this scale a frame of 1/60 s is 0.02 s of game time, one whole physics step, so a single
  // Frame call is enough to carry one.
  engine->time().timeScale = 1.2f;
  engine->Frame(kFrame);
  // The name is that of the object two levels above the bike, which is why each bike sits under a
  // "bikes" holder; the bike itself is just called "bike".
  EXPECT_EQ(lines[0]->text, "Cy 15");
  EXPECT_EQ(lines[1]->text, "Bo 15");
  EXPECT_EQ(lines[2]->text, "Ada 12");
  EXPECT_EQ(lines[3]->text, "Di 9");
}

// A free ride fills one seat of the board: its place has its line and the
// empty seats' lines stay empty, frame after frame (no copies of the
// rider's line under it).
TEST_F(RaceRules, StandingsGiveEmptySeatsNoLine) {
  siralama& board = engine->CreateObject("standings").AddComponent<siralama>();
  GameObject& riderRoot = engine->CreateObject("Solo");
  GameObject& holder = engine->CreateObject("bikes", &riderRoot.transform());
  TestBike b = MakeBike(*engine, "bike", false, &holder.transform());
  b.tracker->zamanKayit.assign(10, 1.0f);
  b.tracker->currentPathObjv2 = 5;
  board.Motor[1] = b.tracker;  // not the first seat: the sort must move it up
  Text* lines[4];
  for (auto*& l : lines) l = &engine->CreateObject("line").AddComponent<Text>();
  board.derece1Txt = lines[0];
  board.derece2Txt = lines[1];
  board.derece3Txt = lines[2];
  board.derece4Txt = lines[3];
  engine->time().timeScale = 1.2f;
  for (int frame = 0; frame < 3; ++frame) {
    engine->Frame(kFrame);
    EXPECT_EQ(lines[0]->text, "Solo 4");
    for (int k = 1; k < 4; ++k) EXPECT_EQ(lines[k]->text, "") << "place " << k + 1 << " has no rider";
  }
}

// The place beside the clock counts the riders ahead by the board's rule.
TEST_F(RaceRules, PlaceReadoutCountsTheRidersAhead) {
  const struct {
    const char* what;
    int node;
    float at;
    std::vector<std::pair<int, float>> rivals;
    int place;
  } cases[] = {
      {"before the start all are level", 0, 0.0f, {{0, 0.0f}, {0, 0.0f}, {0, 0.0f}}, 1},
      {"one further, one first at the node", 5, 30.0f, {{7, 50.0f}, {5, 29.0f}, {5, 31.0f}}, 3},
      {"leading", 9, 40.0f, {{8, 41.0f}, {2, 10.0f}}, 1},
      {"last of four", 1, 5.0f, {{3, 9.0f}, {2, 8.0f}, {4, 12.0f}}, 4},
  };
  for (const auto& c : cases) {
    TestBike me = MakeBike(*engine, "me", false);
    me.tracker->zamanKayit.assign(20, 0.0f);
    // Node 0 stands for a rider who has reached nothing yet, so the tracker stays at 0 instead of
    // 1 and no time is recorded.
    me.tracker->currentPathObjv2 = c.node > 0 ? c.node + 1 : 0;
    if (c.node > 0) me.tracker->zamanKayit[static_cast<std::size_t>(c.node)] = c.at;
    std::vector<Ref<AiMotorv3>> rivals;
    for (const auto& [node, at] : c.rivals) {
      TestBike r = MakeBike(*engine, "rival", true);
      r.tracker->zamanKayit.assign(20, 0.0f);
      r.tracker->currentPathObjv2 = node > 0 ? node + 1 : 0;
      if (node > 0) r.tracker->zamanKayit[static_cast<std::size_t>(node)] = at;
      rivals.emplace_back(r.tracker);
    }
    EXPECT_EQ(PlaceReadout::PlaceOf(*me.tracker, rivals), c.place) << c.what;
  }
}

TEST_F(RaceRules, PlayersPlaceAmongThreeWinsTies) {
  siralamav2& place = engine->CreateObject("place").AddComponent<siralamav2>();
  place.OyuncuDereceText = &engine->CreateObject("text").AddComponent<Text>();
  const struct {
    int player, a, b;
    const char* text;
  } cases[] = {{20, 20, 5, "1st"}, {4, 20, 5, "3rd"}, {10, 20, 5, "2nd"}, {3, 3, 3, "1st"}};
  std::vector<TestBike> bikes;
  // The first bike is the player's and the others are computer riders; the list keeps that order.
  // This display is driven by pathindex, not by the node and times the standings board uses.
  for (int i = 0; i < 3; ++i) bikes.push_back(MakeBike(*engine, "b" + std::to_string(i), i > 0));
  for (const TestBike& b : bikes) place.Motor.push_back(b.tracker);
  engine->Frame(kFrame);
  for (const auto& c : cases) {
    bikes[0].tracker->pathindex = c.player;
    bikes[1].tracker->pathindex = c.a;
    bikes[2].tracker->pathindex = c.b;
    engine->Frame(kFrame);
    EXPECT_EQ(place.OyuncuDereceText->text, c.text) << c.player;
  }
}

TEST_F(RaceRules, RiderContactsCrashRestartOrFinish) {
  engine->CreateObject("genelOyunScript").AddComponent<oynamaEkranYonetim>().SetEnabled(false);
  GameObject& respawn = engine->CreateObject("respawn");
  respawn.SetLayer(20);
  BoxCollider& zone = respawn.AddComponent<BoxCollider>();
  GameObject& line = engine->CreateObject("finish");
  line.SetLayer(21);
  BoxCollider& finish = line.AddComponent<BoxCollider>();
  BoxCollider& fence = engine->CreateObject("fence").AddComponent<BoxCollider>();

  const struct {
    float speed;
    bool crashedBefore, ai, playerFinished;
    BoxCollider* touched;
    // The state expected after the contact, not what the contact changed: a rider who had already
    // crashed, or a race already finished, still reads true here.
    bool crashed, restart, finished;
  } cases[] = {
      {45.0f, false, false, false, &fence, false, false, false},  // at 45 nothing happens
      {45.01f, false, false, false, &fence, true, false, false},  // above it the rider falls
      {10.0f, false, false, false, &zone, false, true, false},    // a respawn zone at any speed
      {80.0f, true, false, false, &zone, true, false, false},     // not again while crashed
      {80.0f, false, true, false, &finish, false, false, false},  // a computer rider's finish ends nothing
      {80.0f, false, false, false, &finish, false, false, true},
      // After the player's finish the computer riders still ride: a respawn
      // zone still puts one back (it used to fall out of the world), while
      // the player's bike and every fence are left alone.
      {80.0f, false, true, true, &zone, false, true, true},
      {80.0f, false, false, true, &zone, false, false, true},
      {80.0f, false, true, true, &fence, false, false, true},
  };
  for (const auto& c : cases) {
    TestBike b = MakeBike(*engine, "bike", c.ai);
    CollisionDetection& rider =
        engine->CreateObject("rider", &b.root->transform()).AddComponent<CollisionDetection>();
    // The test never sets finishEkranYonetim but uses it just below, so the rider needs this frame
    // to find the screen. Speed and flags are written afterwards, right before the contact.
    engine->Frame(kFrame);
    b.bike->bikeSpeed = c.speed;
    b.bike->crashed = c.crashedBefore;
    rider.finishEkranYonetim->isFinish = c.playerFinished;
    rider.OnTriggerEnter(*c.touched);
    EXPECT_EQ(b.bike->crashed, c.crashed) << c.speed;
    EXPECT_EQ(b.bike->restartBike, c.restart) << c.speed;
    EXPECT_EQ(rider.finishEkranYonetim->isFinish, c.finished) << c.speed;
    // All rows share one screen, so the flag is cleared before the next row's frame runs;
    // destroying the root also takes the rider under it away.
    rider.finishEkranYonetim->isFinish = false;
    engine->Destroy(*b.root);
  }
}

class DisplayFixture : public RaceRules {
 protected:
  oyunBaslangicV0& Opening(int bike, int rider) {
    // Both choices are stored before the opening script exists, so they are in place whenever it
    // reads them during the frame at the end.
    engine->prefs().SetInt("secilenMotorInt", bike);
    engine->prefs().SetInt("secilenAdamInt", rider);
    opening = &engine->CreateObject("genelOyunScript").AddComponent<oyunBaslangicV0>();
    for (int j = 0; j < 11; ++j) {
      // Every bike starts as a computer rider with its body switched off, and every model starts
      // inactive, so whatever a test finds switched over was done by the opening script.
      TestBike b = MakeBike(*engine, "bike" + std::to_string(j), true);
      GameObject& body = engine->CreateObject("Motor", &b.root->transform());
      body.SetActive(false);
      b.bike->Motor = &body;
      opening->motorlar.emplace_back(b.root);
    }
    for (int i = 0; i < 88; ++i) {
      GameObject& model = engine->CreateObject("rider" + std::to_string(i));
      model.SetActive(false);
      opening->Adamlar.emplace_back(&model);
    }
    opening->hizGostergesi = &engine->CreateObject("speed").AddComponent<Text>();
    opening->dakikaTxt = &engine->CreateObject("dk").AddComponent<Text>();
    opening->saniyeTxt = &engine->CreateObject("sn").AddComponent<Text>();
    opening->saliseTxt = &engine->CreateObject("sl").AddComponent<Text>();
    engine->Frame(kFrame);
    return *opening;
  }
  // Joins three separate texts. They can be refreshed at different moments, so the result may mix
  // an old minute with new seconds.
  std::string Clock() const {
    return opening->dakikaTxt->text + ":" + opening->saniyeTxt->text + ":" + opening->saliseTxt->text;
  }
  oyunBaslangicV0* opening = nullptr;
};

TEST_F(DisplayFixture, OnlyTheChosenBikeAndRiderStay) {
  oyunBaslangicV0& o = Opening(2, 5);
  // One more frame before counting, so that removals requested during the opening have taken
  // effect. An entry counts only while it still refers to an object.
  engine->Frame(kFrame);
  int bikes = 0, riders = 0;
  for (const auto& m : o.motorlar) bikes += static_cast<bool>(m);
  for (const auto& r : o.Adamlar) riders += static_cast<bool>(r);
  EXPECT_EQ(bikes, 1);
  EXPECT_EQ(riders, 1);
  ASSERT_TRUE(o.motorlar[2]);
  // The 88 models are eight for each of the 11 bikes, so rider 5 of bike 2 is at 2 * 8 + 5 = 21.
  ASSERT_TRUE(o.Adamlar[21]);
  EXPECT_TRUE(o.Adamlar[21]->activeSelf());
  EXPECT_FALSE(o.seciliMotorMbike->ai);
  EXPECT_TRUE(o.seciliMotorMbike->Motor->activeSelf());
}

TEST_F(DisplayFixture, ClockAndSpeedTexts) {
  oyunBaslangicV0& o = Opening(0, 0);
  AiMotorv3& t = *o.seciliMotorAi;
  t.timeAi = 0.0f;
  engine->Frame(kFrame);
  EXPECT_EQ(Clock(), "00:00:00");
  t.timeAi = 59.99f;
  engine->Frame(kFrame);
  t.timeAi = 61.02f;  // jumped over the whole minute
  engine->Frame(kFrame);
  EXPECT_EQ(Clock(), "00:01:02");  // the minutes wait for the next whole minute
  // This falls in the first second of a whole minute, so the minutes catch up: 600 / 60 = 10, with
  // 00 seconds and 50 hundredths.
  t.timeAi = 600.5f;
  engine->Frame(kFrame);
  EXPECT_EQ(Clock(), "10:00:50");
  // A frame at 149 minutes and 59.5 seconds comes first, so the next one steps onto the whole
  // minute and refreshes the minutes text.
  t.timeAi = 8999.5f;
  engine->Frame(kFrame);
  t.timeAi = 9000.0f;  // 150 minutes: beyond the tables, still its number
  engine->Frame(kFrame);
  EXPECT_EQ(o.dakikaTxt->text, "150");
  o.seciliMotorMbike->groundSpeed = 163.4f;
  engine->Frame(kFrame);
  EXPECT_EQ(o.hizGostergesi->text, "163");
  // The fraction is cut off, not rounded: 7.9 shows as 7. The 163.4 above could not tell the two
  // apart.
  o.seciliMotorMbike->groundSpeed = 7.9f;
  engine->Frame(kFrame);
  EXPECT_EQ(o.hizGostergesi->text, "7") << "the speed is a plain number, not the clock's \"07\"";
}

TEST_F(RaceRules, MapMarkersFloatAboveTheirBikesAndWaitOutACrash) {
  TestBike player = MakeBike(*engine, "player", false);
  MotorDot& dot = engine->CreateObject("dot", &player.root->transform()).AddComponent<MotorDot>();
  TestBike rival = MakeBike(*engine, "rival", true);
  Aidot& aiDot = engine->CreateObject("aidot").AddComponent<Aidot>();
  aiDot.AiMotor = rival.bike;
  player.root->transform().SetPosition({10, 35, 20});
  rival.root->transform().SetPosition({-4, 2, 7});
  engine->Frame(kFrame);
  // The marker copies x and z but keeps a fixed height of 750, whether its bike is at 35 or at 2.
  EXPECT_EQ(dot.transform().position(), Vec3(10, 750, 20));
  EXPECT_EQ(aiDot.transform().position(), Vec3(-4, 750, 7));
  player.bike->crashed = rival.bike->crashed = true;
  player.root->transform().SetPosition({15, 30, 28});
  rival.root->transform().SetPosition({0, 0, 0});
  engine->Frame(kFrame);
  // This marker is a child of the bike, which moved by (5, -5, 8). Had it merely stopped updating
  // it would have been carried to (15, 745, 28), so its world position must be actively held
  // during the crash.
  EXPECT_EQ(dot.transform().position(), Vec3(10, 750, 20));
  EXPECT_EQ(aiDot.transform().position(), Vec3(-4, 750, 7));
  player.bike->crashed = false;
  engine->Frame(kFrame);
  // Once the crash is over the marker goes straight to where the bike is now, picking up the move
  // it had skipped.
  EXPECT_EQ(dot.transform().position(), Vec3(15, 750, 28));
}

}  // namespace
}  // namespace moto::test
