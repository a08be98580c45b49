// A rider shown in the garage: its ragdoll bodies frozen in place so the
// display model never falls over.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class garageAdamAgrlik : public Behaviour {
 public:
  void Start() override;
};

}  // namespace moto
