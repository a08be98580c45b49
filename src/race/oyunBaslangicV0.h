// Opens a race scene: keeps only the bike and rider model the player chose,
// and shows the player's speed and race time on the race screen each frame
// from tables filled once, so the display builds no strings while racing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class MBike;
class AiMotorv3;

class oyunBaslangicV0 : public Behaviour {
 public:
  std::vector<Ref<GameObject>> motorlar;  // the player-bike objects, bike-index order (0-10)
  std::vector<Ref<GameObject>> Adamlar;   // 88 rider models: rider r on bike b is b*8+r
  int motorNumber = 0;
  float Timer_ = 0.0f;
  Ref<Text> hizGostergesi;
  std::array<std::string, 150> intToString;
  Ref<Text> dakikaTxt, saniyeTxt, saliseTxt;
  std::array<std::string, 10> intToStringforTime;
  int dakikagostergesayac = 0;
  Ref<MBike> seciliMotorMbike;
  Ref<AiMotorv3> seciliMotorAi;

  void Start() override;
  void Update() override;

  // The text of a clock or speed value: two digits under 10, the table's
  // text under 150, and (mended) its own digits beyond the tables.
  const std::string& Shown(int v) const;
  const std::string& SpeedText(int v) const;

 private:
  void KeepChosenModels();
  mutable std::string beyondTables_;
};

}  // namespace moto
