// The main menu's bike model: only the chosen bike is shown, and a new
// choice made in the garage shows on the next frame.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class mainMenuMotorlar : public Behaviour {
 public:
  std::vector<Ref<GameObject>> motorlar;  // one per bike, in index order
  int motor = 0;                          // the index last shown

  void Start() override;
  void Update() override;
};

}  // namespace moto
