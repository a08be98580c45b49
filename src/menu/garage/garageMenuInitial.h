// The garage's rider model: the chosen one when the scene starts, then the
// one browsed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class garageMenuInitial : public Behaviour {
 public:
  std::vector<Ref<GameObject>> adamlar;  // one per rider, in index order

  void Start() override;
  void Update() override;
};

}  // namespace moto
