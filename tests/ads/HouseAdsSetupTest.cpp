// The game's house ads: headless they wait for nothing, and their panels
// carry text drawn by the UI.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/HouseAdsSetup.h"
#include "engine/EngineFixture.h"
#include "platform/ads/HouseAdService.h"
#include "platform/ui/UISystem.h"

namespace moto::test {
namespace {

// Batches drawn from a coverage-only image: the glyph atlas, so text.
int TextBatches(const OverlayDrawList& list) {
  return int(std::count_if(list.batches.begin(), list.batches.end(), [](const OverlayBatch& b) {
    return b.image && b.image->format == OverlayImage::Format::Alpha8 && b.indexCount > 0;
  }));
}

TEST(HouseAdsSetup, PanelsShowTheirTextsThroughTheUi) {
  for (bool withUi : {true, false}) {
    SCOPED_TRACE(withUi ? "with the UI" : "without");
    LogCapture logs;
    Engine engine;
    if (withUi) UISystem::Install(engine);
    HouseAdService& ads = InstallHouseAds(engine);
    EXPECT_EQ(ads.settings().loadSeconds, 0.0f);  // headless
    ads.settings().autoClose = false;
    auto interstitial = ads.CreateInterstitial("unit-i");
    interstitial->LoadAd(AdRequest());
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    interstitial->Show();
    engine.Frame(kFrame);
    ASSERT_TRUE(ads.adOnScreen());
    EXPECT_EQ(TextBatches(engine.overlay()) > 0, withUi);
  }
}

}  // namespace
}  // namespace moto::test
