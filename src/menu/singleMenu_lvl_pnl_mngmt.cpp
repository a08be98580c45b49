#include "menu/singleMenu_lvl_pnl_mngmt.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

singleMenu_lvl_pnl_mngmt::singleMenu_lvl_pnl_mngmt() {
  Expose("sub_pnl_mngmt", [this] { sub_pnl_mngmt(); });
}

void singleMenu_lvl_pnl_mngmt::sub_pnl_mngmt() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (!store) return;
  const int page = store->levelEkranYer;
  // Pages 2-4 hide both sub-panels; 99 (menu closed) leaves them as they are.
  if (page < 0 || page > 4) return;
  if (lvl_sub_pnl1) lvl_sub_pnl1->SetActive(page == 0);
  if (lvl_sub_pnl2) lvl_sub_pnl2->SetActive(page == 1);
}

}  // namespace moto
