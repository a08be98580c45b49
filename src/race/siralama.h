// The four-rider standings board: every physics step it orders the bikes by
// how far along the track they are, ties going to whoever got there first.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class AiMotorv3;

class siralama : public Behaviour {
 public:
  std::array<Ref<AiMotorv3>, 4> Motor;
  std::array<int, 4> motorIndex{};
  std::array<std::string, 4> motorIsim;
  std::array<float, 4> mtrZaman{};
  Ref<Text> derece1Txt, derece2Txt, derece3Txt, derece4Txt;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace moto
