// The garage's bike model: the chosen one when the scene starts, then the
// one browsed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class garageMenuMotorInitial : public Behaviour {
 public:
  std::vector<Ref<GameObject>> motorlar;  // one per bike, in index order

  void Start() override;
  void Update() override;
};

}  // namespace moto
