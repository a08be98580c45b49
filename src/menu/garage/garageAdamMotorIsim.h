// The names of the rider and bike browsed in the garage, and the browsed
// rider's logo.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class garageAdamMotorIsim : public Behaviour {
 public:
  Ref<Text> adamIsimTxt, motorIsimTxt;
  std::array<std::string, 8> adamIsim;    // rider names
  std::array<std::string, 11> motorIsim;  // bike names
  int adamIndex = 0, motorIndex = 0;      // the indices last shown
  std::array<Ref<GameObject>, 8> adamLogo;

  void Update() override;
};

}  // namespace moto
