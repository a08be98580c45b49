// Shows the page of level buttons that belongs to the career menu's current
// page (page 0: the first sub-panel, page 1: the second).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class singleMenu_yonetim;

class singleMenu_lvl_pnl_mngmt : public Behaviour {
 public:
  singleMenu_lvl_pnl_mngmt();

  Ref<singleMenu_yonetim> snglMenu;
  Ref<GameObject> lvl_sub_pnl1;
  Ref<GameObject> lvl_sub_pnl2;

  void sub_pnl_mngmt();
};

}  // namespace moto
