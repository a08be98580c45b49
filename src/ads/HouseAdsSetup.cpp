/*
 * Installs the house ads and lends them the UI's text drawing; the painter keeps the UI pointer,
 * which must outlive its use.
 */
#include "ads/HouseAdsSetup.h"

#include "platform/ads/HouseAdService.h"
#include "platform/ui/UISystem.h"

namespace moto {

HouseAdService& InstallHouseAds(Engine& engine) {
  HouseAdService& ads = HouseAdService::Install(engine);
  if (UISystem* ui = engine.GetSystem<UISystem>()) {
    ads.textPainter = [ui](OverlayDrawList& list, const HouseAdText& line) {
      ui->DrawTextLine(list, line.text, line.center, line.height, line.color);
    };
  }
  return ads;
}

}  // namespace moto
