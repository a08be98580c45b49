/*
 * Assembles a storm from separate parts and wires them together: a rain curtain that follows the
 * camera, a hidden lightning object, and a controller holding that object, the thunder clip and
 * its audio source. Rain and lightning can each be left out, and the returned struct is filled
 * only with what was made. StormNightEnvironment supplies the matching dark sky and fog, which the
 * caller has to apply.
 */
#include "effects/Storm.h"

#include "effects/rainRotate.h"
#include "effects/yildirim.h"
#include "platform/core/Engine.h"
#include "sounds/GameSounds.h"

namespace moto {

namespace {

Ref<GameObject> AddRain(Engine& engine, Camera& camera, const StormSettings& s) {
  GameObject& rain = engine.CreateObject("Rain");
  // The lean is the rain's own angle; rainRotate keeps it against the camera.
  rain.transform().SetLocalEulerAngles({0.0f, 0.0f, s.rainTilt});
  rain.transform().SetPosition(camera.transform().position());
  rain.AddComponent<rainRotate>().Cam = &camera.gameObject();
  RainCurtain& curtain = rain.AddComponent<RainCurtain>();
  // Settings go in before Build, which reads them once for the mesh and the colour; later changes
  // to the streaks' look would not show.
  curtain.settings = s.rainLook;
  curtain.Cam = &camera.gameObject();
  curtain.Build();
  return &rain;
}

GameObject& AddLightning(Engine& engine, Camera& camera, const StormSettings& s, RainCurtain* rain) {
  GameObject& lightning = engine.CreateObject("Lightning");
  LightningFlash& flash = lightning.AddComponent<LightningFlash>();
  // AddBolt takes its size and colour from these settings, so they are copied first.
  flash.settings = s.flash;
  flash.camera = &camera;
  flash.AddBolt();
  if (rain && rain->material) {
    // The resting colour is the one the rain was built with, so the end of a flash returns the
    // streaks to their normal look.
    const Color dark = rain->settings.color;
    flash.targets.push_back({rain->material, dark, {0.56f, 0.60f, 0.70f, 1.0f}});
  }
  // The object is hidden only once it is fully built, and stays dark until something activates it.
  lightning.SetActive(false);
  return lightning;
}

}  // namespace

StormObjects AddStorm(Engine& engine, Camera& camera, const StormSettings& s) {
  StormObjects out;
  if (s.rain) out.rain = AddRain(engine, camera, s);
  if (!s.lightning) return out;
  // Without rain the curtain is null, and the flash simply gets no material to light up.
  RainCurtain* curtain = out.rain ? out.rain->GetComponent<RainCurtain>() : nullptr;
  GameObject& lightning = AddLightning(engine, camera, s, curtain);
  out.lightning = &lightning;
  GameObject& storm = engine.CreateObject("Storm");
  AudioSource& source = storm.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.volume = s.thunderVolume;
  source.spatialBlend = 0.0f;  // the whole sky rumbles
  yildirim& y = storm.AddComponent<yildirim>();
  y.offMin = s.offMin;
  y.offMax = s.offMax;
  y.onMin = s.onMin;
  y.onMax = s.onMax;
  y.Lightning = &lightning;
  y.Thunder = GameSounds::Shared().thunder;
  y.source = &source;
  out.storm = &y;
  return out;
}

Environment StormNightEnvironment() {
  // Fields not set below keep the defaults of Environment.
  Environment e;
  e.skyZenith = {0.020f, 0.024f, 0.040f, 1.0f};
  e.skyHorizon = {0.060f, 0.068f, 0.090f, 1.0f};
  e.groundColor = {0.030f, 0.030f, 0.035f, 1.0f};
  e.ambientSky = {0.085f, 0.095f, 0.130f, 1.0f};
  e.fog = true;
  e.fogColor = {0.045f, 0.050f, 0.065f, 1.0f};
  e.fogStart = 15.0f;
  e.fogEnd = 340.0f;
  e.sunSize = 1.01f;  // no disc: the flash moves the light about the sky
  return e;
}

}  // namespace moto
