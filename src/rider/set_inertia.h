// The rider's sway body: a light body on a character joint to the bike whose
// wobble moves and turns the seated rider a little, so the body reads alive.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class set_inertia : public Behaviour {
 public:
  void Start() override;
};

}  // namespace moto
