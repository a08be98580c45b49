// The player's lives on "FailPanel": three icons that go one per crash, the
// next one flickering while the bike lies crashed, and the fail panel with
// its music once the third crash has lost the race.
#pragma once

#include <vector>

#include "bike/RaceFacts.h"
#include "effects/flicker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace moto {

class crashFail : public RaceLives {
 public:
  Ref<AudioSource> aSource;
  ClipRef finish;
  Ref<GameObject> failsub;
  Ref<GameObject> head1, head2, head3;
  bool failDone = false;
  Ref<flicker> flicker1, flicker2, flicker3;
  // Hidden when the fail panel opens: the race screen's controls and boards,
  // so the card stands alone over the stopped race.
  std::vector<Ref<GameObject>> raceControls;

  void Start() override;
  void Update() override;
};

}  // namespace moto
