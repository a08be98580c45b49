/*
 * Arranges the race screen in Start, then leaves Update to wait for isFinish, which nothing here
 * sets. Once it is true, Update opens the result panel a single time and keeps the rewarded-video
 * controls in step with the store. openNextLevel requests the next race through the store and
 * raises raceControlLocal, after which Update keeps the panel closed.
 */
#include "race/oynamaEkranYonetim.h"

#include "ads/AdCalls.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

oynamaEkranYonetim::oynamaEkranYonetim() {
  Expose("openRewardedAds", [this] { openRewardedAds(); });
  Expose("openNextLevel", [this] { openNextLevel(); });
}

void oynamaEkranYonetim::Start() {
  if (GazFren) {
    GazFren->transform().SetLocalScale({1.3f, 1.3f, 0.0f});
    if (auto* r = GazFren->GetComponent<RectTransform>()) r->anchoredPosition = {1550, 280};
    // Start keeps this child and its RectTransform because the tilt scheme below moves and hides
    // it.
    if (Transform* d = GazFren->transform().Find(objectnames::kDown)) {
      down = &d->gameObject();
      rect = d->gameObject().GetComponent<RectTransform>();
    }
  }
  if (SolSag) SolSag->transform().SetLocalScale({1.69f, 1.3f, 0.0f});
  aSource = GetComponent<AudioSource>();
  raceControlLocal = 0;
  switch (engine().prefs().GetInt(prefkeys::kKontrol)) {
    case 0:
      Show(SolSag, true);
      Show(GazFren, true);
      Show(Joys, false);
      break;
    case 1:  // tilt steering: the throttle only, the brake moved out of view
      Show(SolSag, false);
      Show(Joys, false);
      Show(GazFren, true);
      if (rect) rect->anchoredPosition = {-1000, 116};
      // Out of view on every screen shape: far enough at 16:9, it would
      // show part of itself on a 4:3 screen and all of itself on a longer phone.
      Show(down, false);
      break;
    case 2:
      Show(Joys, true);
      Show(SolSag, false);
      Show(GazFren, false);
      break;
    // Any other stored value leaves the controls as the scene has them.
    default:
      break;
  }
  Show(finishPanel_, false);
  Show(resultShade, false);
  Show(hizVeZamanPanel, true);
  PrepareRaceVideo();
}

void oynamaEkranYonetim::Update() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (isFinish) {
    // Worked out again each frame, so the offer goes away once the store marks the video as
    // watched; without a store there is no offer.
    const bool offer = store && !store->isRewardedWatch;
    Show(RewardedButton, offer);
    Show(RewardedTxt, offer);
    // Runs once per finish; without finishjob the clip would start over every frame.
    if (!finishjob) {
      finishjob = true;
      if (engine().prefs().GetInt(prefkeys::kMusic) == 0 && aSource && finish) {
        aSource->clip = finish;
        aSource->volume = 0.5f;
        aSource->loop = true;
        aSource->Play();
      }
      Show(finishPanel_, true);
      Show(resultShade, true);
      Show(hizVeZamanPanel, false);
      for (const Ref<GameObject>& control : raceControls) Show(control, false);
    }
  }
  // Comes after the finish block, so the panel ends the frame hidden even when both apply.
  if (raceControlLocal > 0) {
    Show(finishPanel_, false);
    Show(resultShade, false);
  }
}

void oynamaEkranYonetim::openRewardedAds() {
  if (playerPrefsDegerleri* store = playerPrefsDegerleri::control.get()) ShowResultPanelVideo(*store);
}

void oynamaEkranYonetim::openNextLevel() {
  engine().prefs().SetInt(prefkeys::kRace, 1);
  if (playerPrefsDegerleri::control) playerPrefsDegerleri::control->raceControl = 1;
  Show(finishPanel_, false);
  Show(resultShade, false);
  // isFinish stays true, so this count is what tells Update to hold the panel closed.
  ++raceControlLocal;
}

}  // namespace moto
