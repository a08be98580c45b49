// The finish line of a race scene: fixes the player's time when the player's
// bike crosses it, keeps a faster time as the level's best (and sends it to
// the level's leaderboard), turns the time into one to five stars and pays
// coinPerStar coins per star, leaving the race's coins for a rewarded video.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class AiMotorv3;
class oynamaEkranYonetim;

class denemeFinishv2 : public Behaviour {
 public:
  std::array<float, 8> getMaxCoinTime{};                             // s: five stars at or under, levels 1-8
  std::array<float, 8> getMinCoinTime{};                             // s: one star above, levels 1-8
  float startime1 = 0, startime2 = 0, startime3 = 0, startime4 = 0;  // s, startime1 the slowest
  float delta = 0;
  int starForTime = 0;
  int totalGainedStar = 0;
  int totalGainedCoin = 0;
  int coinPerStar = 50;
  float currentLevelTime = 0;
  float bestLevelTime = 0;
  Ref<oynamaEkranYonetim> ekrYnm;
  Ref<Text> oyuncuSiralama;
  Ref<Text> oyuncuZaman;
  Ref<Text> kazanilanCoinTxt;
  std::string dk, saniye, salise;
  Ref<GameObject> rankingStar1, rankingStar2, rankingStar3, rankingStar4, rankingStar5;
  Ref<GameObject> rankingbosStar1, rankingbosStar2, rankingbosStar3, rankingbosStar4, rankingbosStar5;
  Ref<GameObject> timestar1, timestar2, timestar3, timebosStar1, timebosStar2, timebosStar3;
  int playfabUpdateStatisticCounter = 0;
  int finishSayac = 0;

  // What the scene is, set by its builder. Stars of a track without a row
  // in the career table come from its level file; best times, stars and
  // leaderboards are written only in the career scene of the selected level,
  // so a quick race or a free ride never fills another level's slot.
  int trackLevel = 0;            // the career level this track is (1-20), 0 for none
  bool careerScene = false;      // "lvlN": the selected level's own scene
  float fileMaxCoinTime = 0.0f;  // s, from the level file
  float fileMinCoinTime = 0.0f;  // s, from the level file

  // The result card beyond the time and coins: the level's best time (the
  // one this run beat, or "NEW BEST"), the finishing place among the riders
  // (those whose trackers crossed the line first, plus one), and the coins
  // counting up to what was won once the card is shown.
  Ref<Text> bestTimeTxt;
  Ref<Text> placeTxt;
  Ref<GameObject> placeBadge;   // hidden in a race without rivals
  int finishPlace = 0;          // 1-4 at the finish, 0 before it
  float coinCountDelay = 0.6f;  // s of real time after the finish before the count starts
  float coinCountTime = 1.2f;   // s of real time the count takes to reach the coins won

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  // Bikes that passed the last path node's plane beside the trigger finish too.
  void FixedUpdate() override;
  // A bike's tracker crosses the finish: it brakes, and the player's result is taken.
  void Cross(AiMotorv3& tracker);

  void bitisYildizGosterim(int zamanYildizi);

  // The stars a time earns against the four thresholds (startime1 slowest);
  // `previous` stays when the time is not a number.
  static int StarsForTime(float t, float s1, float s2, float s3, float s4, int previous);
  // A level's four thresholds startime1..4, seconds (one star above the
  // first, five at or under the last): the career table for levels 1-8,
  // the level file's times beyond, as the finish scores them.
  static std::array<float, 4> StarTimes(int level, float fileMinCoinTime, float fileMaxCoinTime);
  // "1st" ... "4th".
  static const char* PlaceText(int place);

 private:
  int SlotLevel() const;  // the level whose results this race may write, 0 for none
  void ScoreFinish(float T, int L);
  void ShowPlace();
  void ShowBest(float T, float previousBest, int L);
  float countFor_ = 0.0f;   // s of real time since the finish
  float shownCoin_ = 0.0f;  // coins the card shows, counting up
};

}  // namespace moto
