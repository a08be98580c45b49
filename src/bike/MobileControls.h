// Writes the player's on-screen (or keyboard, controller) axes into the
// shared control holder every rendered frame. Full throttle arrives as
// 1 / 1.112 and full brake as -1; the "2" key holds full throttle.
#pragma once
#include "bike/controlHub.h"
#include "platform/core/Component.h"

namespace moto {

class MobileControls : public Behaviour {
 public:
  Ref<GameObject> ctrlHub;
  Ref<controlHub> outsideControls;

  void Start() override;
  void Update() override;
};

}  // namespace moto
