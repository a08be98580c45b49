// The older coin store: a coin count alone in "/kelvoran.dat". Only the
// back-end test tools use it; the game itself never reads it.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class gamecontrol : public Behaviour {
 public:
  static Ref<gamecontrol> control;

  int coin = 0;
  Ref<Text> coinText;

  void Awake() override;
  void Update() override;

  void SavePlayerCoinData();
  // A file that cannot be read is kept aside as <file>.damaged; coin stays.
  void LoadPlayerCoinData();
  std::string FilePath() const;
};

}  // namespace moto
