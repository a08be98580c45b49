/*
 * Shows and hides the shop's panels together and passes the progress store and the coin amount to
 * ShowShopVideo for the video offer.
 */
#include "menu/shopMenu.h"

#include "ads/AdCalls.h"
#include "platform/core/Log.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

shopMenu::shopMenu() {
  Expose("shopMenuEnable", [this] { shopMenuEnable(); });
  Expose("shopMenuDisable", [this] { shopMenuDisable(); });
  Expose("shopMenuRewardedAds", [this] { shopMenuRewardedAds(); });
}

void shopMenu::Show(bool shown) {
  if (videoPnl) videoPnl->SetActive(shown);
  for (const Ref<GameObject>& p : panels)
    if (p) p->SetActive(shown);
}

void shopMenu::shopMenuRewardedAds() {
  // The store is dereferenced below, so without one the offer ends here.
  if (!playerPrefsDegerleri::control) {
    Log::Warning("shop video: no progress store, nothing to pay into");
    return;
  }
  ShowShopVideo(*playerPrefsDegerleri::control, rewardedVideoCoin);
}

}  // namespace moto
