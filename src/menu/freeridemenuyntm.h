// The free-ride menu: four levels without opponents; the start control hands
// the chosen one to the free-ride loader through the progress store.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class freeridemenuyntm : public Behaviour {
 public:
  Ref<GameObject> freeridelvl1, freeridelvl2, freeridelvl3, freeridelvl4;
  Ref<GameObject> freeridelvlbilgilendirme;  // the information panel
  Ref<GameObject> freeracepnl;               // the panel with the start control
  Ref<Text> freeridelvltext1, freeridelvltext2, freeridelvltext3, freeridelvltext4;
  int freeridelvlnumber = 0;  // chosen level 1-4

  freeridemenuyntm();
  void freeRideMenuEnable();
  void freeRideMenuDisable();
  void freeRideLvlButton(int n);
  void freeRideRaceStart();

  // The four description lines of level n (levels 2-4 share level 2's).
  static std::array<const char*, 4> Description(int n);
};

}  // namespace moto
