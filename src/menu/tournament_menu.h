// The tournament panel: opened from the multiplayer menu; it lists the three
// tournaments and has no behaviour of its own.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class tournament_menu : public Behaviour {
 public:
  tournament_menu() {
    Expose("mltpTournamentMenuEnable", [this] { mltpTournamentMenuEnable(); });
  }
  void mltpTournamentMenuEnable() { gameObject().SetActive(true); }
};

}  // namespace moto
