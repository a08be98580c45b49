// The display settings a player saves (render scale, frame-rate cap): read
// from the preferences, brought into range whatever the file held.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"

namespace moto {
namespace {

TEST(DisplaySettingsTest, PreferencesAreReadAndBroughtIntoRange) {
  const struct {
    const char* what;
    float scale;
    int cap;
    // The scale is held to 0.5..1 and the cap to 0..1000, so 0.1 becomes 0.5 and 100000 becomes
    // 1000. NaN needs its own case: it compares false with both limits, so a plain clamp would let
    // it through; full size is expected instead.
    float wantScale;
    int wantCap;
  } cases[] = {
      {"three quarters at 30 fps", 0.75f, 30, 0.75f, 30},
      {"too small a scale, a negative cap", 0.1f, -5, 0.5f, 0},
      {"above the window, an absurd cap", 3.0f, 100000, 1.0f, 1000},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 1.0f, 0},
  };
  for (const auto& c : cases) {
    Engine engine;
    // Both preferences are set before the renderer is added, because its settings are checked
    // straight after that, without a frame run.
    engine.prefs().SetFloat(kRenderScalePref, c.scale);
    engine.prefs().SetInt(kFrameRateCapPref, c.cap);
    RenderSystem& renderer = engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    EXPECT_FLOAT_EQ(renderer.display().renderScale, c.wantScale) << c.what;
    EXPECT_EQ(renderer.display().frameRateCap, c.wantCap) << c.what;
  }
  // No preference is set on this engine, so the renderer's own defaults show.
  Engine fresh;
  RenderSystem& defaults = fresh.AddSystem<RenderSystem>(system_order::kRenderer, fresh);
  EXPECT_FLOAT_EQ(defaults.display().renderScale, 1.0f) << "nothing saved: full size";
  EXPECT_EQ(defaults.display().frameRateCap, 0) << "nothing saved: no cap";
}

}  // namespace
}  // namespace moto
