// The player's own place on the race screen ("1st", "2nd", "3rd"), for
// races of two or three riders, from how far along the path each one is.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class AiMotorv3;

class siralamav2 : public Behaviour {
 public:
  std::vector<Ref<AiMotorv3>> Motor;            // entry 0 becomes the player's at set-up
  std::vector<Ref<GameObject>> seciliMotorlar;  // the player-bike objects, bike-index order
  int max = 0, min = 0;
  int birinci = 0, sonuncu = 0;
  Ref<Text> OyuncuDereceText;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace moto
