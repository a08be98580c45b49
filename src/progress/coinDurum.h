// The menu's coin balance and player name, kept in step with the progress
// store: a change made anywhere shows on the next frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class coinDurum : public Behaviour {
 public:
  Ref<Text> coinTextDurum;  // the balance
  Ref<Text> userNameTxt;    // the player's name
  int tempCoin = 0;         // the balance last shown

  void Start() override;
  void Update() override;
};

}  // namespace moto
