#include "race/denemeFinishv2.h"

#include <algorithm>
#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/Numbering.h"
#include "common/TimeText.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/oynamaEkranYonetim.h"
#include "replay/ReplaySystem.h"

namespace moto {

namespace {
constexpr std::array<float, 8> kMaxCoinTime = {90, 50, 100, 90, 90, 60, 90, 60};
constexpr std::array<float, 8> kMinCoinTime = {160, 74, 184, 146, 150, 94, 154, 90};

void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

std::array<float, 4> denemeFinishv2::StarTimes(int level, float fileMinCoinTime, float fileMaxCoinTime) {
  const bool table = level >= 1 && level <= 8;
  const float one = table ? kMinCoinTime[static_cast<std::size_t>(level - 1)] : fileMinCoinTime;
  const float five = table ? kMaxCoinTime[static_cast<std::size_t>(level - 1)] : fileMaxCoinTime;
  const float delta = (one - five) / 3.0f;
  return {one, one - delta, one - 2.0f * delta, five};
}

int denemeFinishv2::StarsForTime(float t, float s1, float s2, float s3, float s4, int previous) {
  if (t <= s4) return 5;
  if (t > s4 && t <= s3) return 4;
  if (t > s3 && t <= s2) return 3;
  if (t > s2 && t <= s1) return 2;
  if (t > s1) return 1;
  return previous;  // not a number: no band holds it
}

int denemeFinishv2::SlotLevel() const {
  const playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  const int L = store ? store->secilenLevel : 0;
  return careerScene && L == trackLevel && IsCareerLevel(L) ? L : 0;
}

void denemeFinishv2::Start() {
  getMaxCoinTime = kMaxCoinTime;
  getMinCoinTime = kMinCoinTime;
  rankingStar3 = timestar1;
  rankingStar4 = timestar2;
  rankingStar5 = timestar3;
  rankingbosStar3 = timebosStar1;
  rankingbosStar4 = timebosStar2;
  rankingbosStar5 = timebosStar3;
  // The track's own thresholds: the career table for levels 1-8, the level
  // file beyond it (where the table would give every finish one star).
  if (trackLevel >= 1 && trackLevel <= 8) {
    startime1 = getMinCoinTime[static_cast<std::size_t>(trackLevel - 1)];
    startime4 = getMaxCoinTime[static_cast<std::size_t>(trackLevel - 1)];
  } else {
    startime1 = fileMinCoinTime;
    startime4 = fileMaxCoinTime;
  }
  delta = (startime1 - startime4) / 3.0f;
  startime2 = startime1 - delta;
  startime3 = startime1 - 2.0f * delta;
  playfabUpdateStatisticCounter = 0;
  finishSayac = 0;
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->isRewardedWatch = false;
}

const char* denemeFinishv2::PlaceText(int place) {
  static const char* const kPlaces[] = {"1st", "2nd", "3rd", "4th"};
  return place >= 1 && place <= 4 ? kPlaces[place - 1] : "";
}

// The coins shown count up to what the race paid (and on to twice that
// once a video has paid it again), so the player sees the reward arrive.
void denemeFinishv2::Update() {
  if (!ekrYnm || !ekrYnm->isFinish || !kazanilanCoinTxt || !playerPrefsDegerleri::control) return;
  const bool doubled = playerPrefsDegerleri::control->isRewardedWatch;
  const int paid = doubled ? 2 * totalGainedCoin : totalGainedCoin;
  const float dt = engine().time().unscaledDeltaTime;
  countFor_ += dt;
  if (countFor_ >= coinCountDelay) {
    const float rate = float(std::max(totalGainedCoin, 1)) / std::max(coinCountTime, 0.001f);
    shownCoin_ = std::min(float(paid), shownCoin_ + rate * dt);
  }
  kazanilanCoinTxt->text = std::to_string(static_cast<int>(shownCoin_));
}

void denemeFinishv2::OnTriggerEnter(Collider& other) {
  AiMotorv3* tracker = other.gameObject().GetComponentInParent<AiMotorv3>(true);
  // Only a bike that has ridden most of the lap finishes here: one standing
  // on the grid behind the line, or put back near it, has not.
  if (tracker && 2 * tracker->pathindex >= static_cast<int>(tracker->path.size())) Cross(*tracker);
}

void denemeFinishv2::FixedUpdate() {
  for (AiMotorv3* tracker : engine().FindObjectsOfType<AiMotorv3>())
    if (tracker->passedLastNode && !tracker->isFinishLine) Cross(*tracker);
}

void denemeFinishv2::Cross(AiMotorv3& tracker) {
  tracker.isFinishLine = true;
  MBike* bike = tracker.gameObject().GetComponent<MBike>();
  if (!bike || bike->ai) return;
  if (finishSayac > 0) return;  // the player's result is taken once per race
  ++finishSayac;
  if (oyuncuSiralama) oyuncuSiralama->text = "";
  if (ekrYnm) ekrYnm->isFinish = true;
  countFor_ = 0.0f;
  shownCoin_ = 0.0f;
  ShowPlace();
  ScoreFinish(tracker.timeAi, SlotLevel());
}

void denemeFinishv2::ShowPlace() {
  int ahead = 0, rivals = 0;
  for (const AiMotorv3* t : engine().FindObjectsOfType<AiMotorv3>()) {
    const MBike* b = t->gameObject().GetComponent<MBike>();
    if (!b || !b->ai) continue;
    ++rivals;
    if (t->isFinishLine) ++ahead;
  }
  finishPlace = std::min(ahead + 1, 4);
  if (placeTxt) placeTxt->text = PlaceText(finishPlace);
  if (placeBadge) placeBadge->SetActive(rivals > 0);
}

// "NEW BEST" when this run set the level's best, else the best to beat; a
// race without a level slot (free ride, quick race) keeps no best.
void denemeFinishv2::ShowBest(float T, float previousBest, int L) {
  if (!bestTimeTxt) return;
  if (L == 0) {
    bestTimeTxt->text = "";
  } else if (previousBest == 0.0f || T < previousBest) {
    bestTimeTxt->text = "NEW BEST!";
  } else {
    const ClockParts p = SplitRaceTime(previousBest);
    bestTimeTxt->text =
        "BEST " + TwoDigits(p.minutes) + ":" + TwoDigits(p.seconds) + ":" + TwoDigits(p.hundredths);
  }
}

void denemeFinishv2::ScoreFinish(float T, int L) {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  currentLevelTime = T;
  const ClockParts p = SplitRaceTime(T);
  dk = TwoDigits(p.minutes);
  saniye = TwoDigits(p.seconds);
  salise = TwoDigits(p.hundredths);
  if (oyuncuZaman) oyuncuZaman->text = dk + ":" + saniye + ":" + salise;

  // A run watched again shows its result as it was raced and pays nothing:
  // no coins, no stars, no best time, nothing sent to the boards.
  const replay::ReplaySystem* replays = engine().GetSystem<replay::ReplaySystem>();
  const bool watched = replays && replays->playing();
  if (L == 0) ShowBest(T, 0.0f, 0);
  if (L != 0 && watched) {
    ShowBest(T, store->levelBestTimes[static_cast<std::size_t>(LevelIndex(L))], L);
  } else if (L != 0) {
    const auto i = static_cast<std::size_t>(LevelIndex(L));
    bestLevelTime = store->levelBestTimes[i];
    ShowBest(T, bestLevelTime, L);
    if (bestLevelTime == 0.0f || T < bestLevelTime) {
      store->levelBestTimes[i] = T;
      store->SavePlayerCoinData();
      if (engine().prefs().GetInt(prefkeys::kPlayfabLogin) == 1 && playfabUpdateStatisticCounter <= 0) {
        store->UpdatePlayerLevelBestTimeStatistics(L, static_cast<int>(T * 100.0f));
        ++playfabUpdateStatisticCounter;
      }
    }
  }
  starForTime = StarsForTime(T, startime1, startime2, startime3, startime4, starForTime);
  bitisYildizGosterim(starForTime);
  totalGainedStar = starForTime;
  totalGainedCoin = watched ? 0 : coinPerStar * starForTime;
  if (kazanilanCoinTxt)
    kazanilanCoinTxt->text = std::to_string(store->isRewardedWatch ? 2 * totalGainedCoin : totalGainedCoin);
  if (watched) return;
  if (L != 0 && store->levelStars[static_cast<std::size_t>(LevelIndex(L))] < totalGainedStar) {
    store->levelStars[static_cast<std::size_t>(LevelIndex(L))] = totalGainedStar;
    store->SavePlayerCoinData();
  }
  store->tempcoin = totalGainedCoin;
  store->coin += totalGainedCoin;
  store->SavePlayerCoinData();
}

void denemeFinishv2::bitisYildizGosterim(int n) {
  for (const auto* empty :
       {&rankingbosStar1, &rankingbosStar2, &rankingbosStar3, &rankingbosStar4, &rankingbosStar5})
    Show(*empty, true);
  if (n < 1 || n > 5) return;
  const Ref<GameObject>* filled[] = {&rankingStar1, &rankingStar2, &rankingStar3, &rankingStar4,
                                     &rankingStar5};
  for (int k = 0; k < 5; ++k) Show(*filled[k], k < n);
}

}  // namespace moto
