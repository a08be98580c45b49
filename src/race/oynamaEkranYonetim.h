// The race screen manager on "genelOyunScript": lays out the on-screen
// controls for the chosen scheme, shows the speed-and-time panel while the
// race runs and the result panel after the finish, plays the result music,
// offers the rewarded video that doubles the race's coins, and asks for the
// next race.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class oynamaEkranYonetim : public Behaviour {
 public:
  Ref<AudioSource> aSource;
  ClipRef finish;  // result music
  Ref<GameObject> Joys, SolSag, GazFren;
  Ref<GameObject> finishPanel_;
  Ref<GameObject> hizVeZamanPanel;
  Ref<GameObject> down;  // "Down" below GazFren
  Ref<RectTransform> rect;
  Ref<GameObject> RewardedButton, RewardedTxt;
  // Shown with the result panel and hidden with it: the shade that dims the
  // track behind the card. Hidden when the panel opens: the race screen's
  // controls, buttons and boards, so nothing of the race shows around it.
  Ref<GameObject> resultShade;
  std::vector<Ref<GameObject>> raceControls;
  int raceControlLocal = 0;
  bool isFinish = false;
  bool finishjob = false;

  oynamaEkranYonetim();
  void Start() override;
  void Update() override;

  void openRewardedAds();
  void openNextLevel();
};

}  // namespace moto
