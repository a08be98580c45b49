// The main menu's rider model: only the chosen rider is shown, and a new
// choice made in the garage shows on the next frame.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class mainMenuAdamlar : public Behaviour {
 public:
  std::vector<Ref<GameObject>> adamlar;  // one per rider, in index order
  int adam = 0;                          // the index last shown

  void Start() override;
  void Update() override;
};

}  // namespace moto
