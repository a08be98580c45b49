// The player's place beside the race clock, "2/4": riders ahead of the
// player by the standings board's rule (further along the path, or at the
// same node reached earlier), plus one, over the riders in the race. Kept
// apart from the board's own lines; hidden in a ride without rivals.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class AiMotorv3;

class PlaceReadout : public Behaviour {
 public:
  Ref<AiMotorv3> player;               // the player's tracker
  std::vector<Ref<AiMotorv3>> rivals;  // the computer riders' trackers
  Ref<Text> placeTxt;
  Ref<GameObject> badge;  // the readout's panel, hidden without rivals

  void Start() override;
  void Update() override;

  // 1 + the riders ahead of `me`; trackers that are gone do not count.
  static int PlaceOf(const AiMotorv3& me, const std::vector<Ref<AiMotorv3>>& others);

 private:
  int shown_ = -1;  // the place on screen, so the text is rebuilt only when it moves
};

}  // namespace moto
