// The storm: lightning timing and its thunder over many seeded cycles, the
// flash lighting the scene and giving it back, and the storm track scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Rotation.h"
#include "effects/LightningFlash.h"
#include "effects/Storm.h"
#include "effects/yildirim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "scenes/StormTestScene.h"

namespace moto::test {
namespace {

constexpr float kDt = 0.02f;  // frame length; every measured time may be off by one frame

struct StormTimes {
  std::vector<float> off, on, thunderDelay;
  int flashes = 0;
};

// Runs a bare lightning component until it has flashed `cycles` times and
// records how long each dark spell and flash lasted and when the thunder
// followed (a new one-shot voice on the source).
StormTimes RunLightning(std::uint64_t seed, int cycles) {
  Engine engine(EngineConfig{"", seed, true});
  GameObject& flash = engine.CreateObject("Lightning");
  flash.SetActive(false);
  GameObject& go = engine.CreateObject("Storm");
  auto& source = go.AddComponent<AudioSource>();
  source.playOnAwake = false;
  auto& y = go.AddComponent<yildirim>();
  y.Lightning = &flash;
  y.Thunder = {AudioClip::Create("clap", 1, 1000, std::vector<float>(50, 0.5f))};
  StormTimes out;
  bool shown = false;
  double since = 0.0, flashStart = 0.0;
  std::uint64_t lastVoice = 0;
  while (out.flashes < cycles) {
    engine.Frame(kDt);
    const double now = engine.time().time;
    if (flash.activeSelf() != shown) {
      (shown ? out.on : out.off).push_back(static_cast<float>(now - since));
      shown = flash.activeSelf();
      since = now;
      if (shown) {
        flashStart = now;
        ++out.flashes;
      }
    }
    if (!source.oneShots().empty() && source.oneShots().back().id != lastVoice) {
      lastVoice = source.oneShots().back().id;
      out.thunderDelay.push_back(static_cast<float>(now - flashStart));
    }
  }
  return out;
}

void ExpectWithin(const std::vector<float>& v, float lo, float hi, float spreadSlack) {
  ASSERT_FALSE(v.empty());
  const auto [mn, mx] = std::minmax_element(v.begin(), v.end());
  EXPECT_GE(*mn, lo - kDt * 1.5f);
  EXPECT_LE(*mx, hi + kDt * 1.5f);
  // Drawn across the whole range, not stuck at one value.
  EXPECT_LT(*mn, lo + spreadSlack);
  EXPECT_GT(*mx, hi - spreadSlack);
}

TEST(Lightning, TimingStaysInItsBoundsOverManySeededCycles) {
  for (std::uint64_t seed : {1u, 2u, 99u}) {
    SCOPED_TRACE(seed);
    const StormTimes t = RunLightning(seed, 60);
    ExpectWithin(t.off, 5.0f, 30.0f, 3.0f);
    ExpectWithin(t.on, 0.1f, 1.0f, 0.15f);
    // One thunder per flash, 0.25 to 2 s after the flash began (the last
    // flash's thunder may still be on its way).
    EXPECT_GE(t.thunderDelay.size() + 1, static_cast<std::size_t>(t.flashes));
    EXPECT_LE(t.thunderDelay.size(), static_cast<std::size_t>(t.flashes));
    ExpectWithin(t.thunderDelay, 0.25f, 2.0f, 0.3f);
  }
}

TEST(Lightning, SameSeedSameStorm) {
  const StormTimes a = RunLightning(5, 10), b = RunLightning(5, 10);
  EXPECT_EQ(a.off, b.off);
  EXPECT_EQ(a.thunderDelay, b.thunderDelay);
}

// The thunder may land after the next flash has begun when the dark spell
// is short: it is never cut off by the flash that follows.
TEST(Lightning, ThunderOverlapsTheNextFlash) {
  Engine engine(EngineConfig{"", 3, true});
  GameObject& flash = engine.CreateObject("Lightning");
  flash.SetActive(false);
  GameObject& go = engine.CreateObject("Storm");
  auto& source = go.AddComponent<AudioSource>();
  source.playOnAwake = false;
  auto& y = go.AddComponent<yildirim>();
  y.offMin = y.offMax = 0.05f;
  y.onMin = y.onMax = 0.05f;
  y.Lightning = &flash;
  y.Thunder = {AudioClip::Create("long", 1, 1000, std::vector<float>(10000, 0.5f))};
  for (int i = 0; i < 150; ++i) engine.Frame(kDt);  // 3 s: about 30 flashes
  EXPECT_GE(source.oneShots().size(), 10u);
}

class StormScene : public ::testing::Test {
 protected:
  StormScene() {
    settings = &engine.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings->environment = StormNightEnvironment();
    GameObject& moon = engine.CreateObject("Moon");
    light = &moon.AddComponent<Light>();
    light->intensity = 0.2f;
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<Camera>();
    StormSettings s;
    s.offMin = s.offMax = 1.0f;
    s.onMin = s.onMax = 0.5f;
    storm = AddStorm(engine, *camera, s);
  }
  Engine engine;
  RenderSettings* settings = nullptr;
  Light* light = nullptr;
  Camera* camera = nullptr;
  StormObjects storm;
};

TEST_F(StormScene, FlashLightsTheSkyAndTheLightThenGivesThemBack) {
  const Environment night = settings->environment;
  const Quat moonRotation = light->transform().rotation();
  while (!storm.lightning->activeSelf()) engine.Frame(kDt);
  EXPECT_GT(settings->environment.skyZenith.b, night.skyZenith.b * 4.0f);
  EXPECT_GT(settings->environment.ambientSky.r, night.ambientSky.r * 2.5f);
  EXPECT_GT(light->intensity, 0.2f * 3.0f);  // several times the moon
  auto* rain = storm.rain->GetComponent<RainCurtain>();
  ASSERT_NE(rain, nullptr);
  EXPECT_GT(rain->material->color.r, rain->settings.color.r);
  while (storm.lightning->activeSelf()) engine.Frame(kDt);
  EXPECT_EQ(settings->environment.skyZenith, night.skyZenith);
  EXPECT_EQ(settings->environment.fogColor, night.fogColor);
  EXPECT_FLOAT_EQ(light->intensity, 0.2f);
  EXPECT_NEAR(AngleBetween(light->transform().rotation(), moonRotation), 0.0f, 1e-3f);
  EXPECT_EQ(rain->material->color, rain->settings.color);
}

TEST_F(StormScene, RainFollowsTheCameraAndFalls) {
  camera->transform().SetPosition({40.0f, 12.0f, -7.0f});
  engine.Frame(kDt);
  GameObject* sheet = storm.rain->GetComponent<RainCurtain>()->sheet.get();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(storm.rain->transform().position(), camera->transform().position());
  const float y0 = sheet->transform().localPosition().y;
  engine.Frame(kDt);
  const float fell = y0 - sheet->transform().localPosition().y;
  EXPECT_NEAR(fell, 11.0f * kDt, 1e-3f);
}

// The storm track builds headless and its first flash comes within the
// storm's longest dark spell.
TEST(StormTrack, BuildsAndFlashes) {
  Engine engine;
  engine.scenes().Register("storm_test", BuildStormTestScene);
  ASSERT_TRUE(engine.scenes().LoadScene("storm_test"));
  GameObject* lightning = engine.Find("Lightning");
  if (!lightning) lightning = engine.FindIncludingInactive("Lightning");
  ASSERT_NE(lightning, nullptr);
  ASSERT_NE(engine.Find("Rain"), nullptr);
  int frames = 0;
  while (!lightning->activeSelf() && frames < 600) {
    engine.Frame(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_LT(frames, 600);
}

}  // namespace
}  // namespace moto::test
