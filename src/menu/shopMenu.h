// The shop: its panels and the video offer that pays a fixed number of coins.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class shopMenu : public Behaviour {
 public:
  Ref<GameObject> videoPnl;             // the video offer
  std::vector<Ref<GameObject>> panels;  // the shop's other panels
  int rewardedVideoCoin = 250;          // coins one completed video pays

  shopMenu();
  void shopMenuEnable() { Show(true); }
  void shopMenuDisable() { Show(false); }
  void shopMenuRewardedAds();

 private:
  void Show(bool shown);
};

}  // namespace moto
