#include "race/denemeFinishv2.h"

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

namespace moto {

namespace {
constexpr std::array<float, 8> kMaxCoinTime = {90, 50, 100, 90, 90, 60, 90, 60};
constexpr std::array<float, 8> kMinCoinTime = {160, 74, 184, 146, 150, 94, 154, 90};

void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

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

void denemeFinishv2::Update() {
  if (!ekrYnm || !ekrYnm->isFinish || !kazanilanCoinTxt || !playerPrefsDegerleri::control) return;
  const bool doubled = playerPrefsDegerleri::control->isRewardedWatch;
  kazanilanCoinTxt->text = std::to_string(doubled ? 2 * totalGainedCoin : totalGainedCoin);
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
  ScoreFinish(tracker.timeAi, SlotLevel());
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

  if (L != 0) {
    const auto i = static_cast<std::size_t>(LevelIndex(L));
    bestLevelTime = store->levelBestTimes[i];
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
  totalGainedCoin = coinPerStar * starForTime;
  if (kazanilanCoinTxt)
    kazanilanCoinTxt->text = std::to_string(store->isRewardedWatch ? 2 * totalGainedCoin : totalGainedCoin);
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
