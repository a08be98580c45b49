// A night storm for any scene with a camera: rain around the camera and
// lightning that lights the sky and the scene, with thunder. Race tracks
// whose weather asks for rain or lightning attach one after their camera.
#pragma once

#include "effects/LightningFlash.h"
#include "effects/RainCurtain.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace moto {

class yildirim;

struct StormSettings {
  bool rain = true;
  bool lightning = true;
  RainSettings rainLook;
  FlashSettings flash;
  float offMin = 5.0f;  // seconds of dark between flashes
  float offMax = 30.0f;
  float onMin = 0.1f;  // seconds a flash lasts
  float onMax = 1.0f;
  float thunderVolume = 0.9f;
  float rainTilt = 7.0f;  // degrees the streaks lean (wind)
};

struct StormObjects {
  Ref<GameObject> rain;       // "Rain": rainRotate + RainCurtain
  Ref<GameObject> lightning;  // "Lightning": the flash, hidden between flashes
  Ref<yildirim> storm;        // on "Storm", with the thunder's audio source
};

// Builds "Storm", "Rain" and "Lightning" in the scene being built. The flash
// lights the scene's RenderSettings and Light (found at the first flash).
StormObjects AddStorm(Engine& engine, Camera& camera, const StormSettings& settings = {});

// Sky, fog and ambient of a stormy night, for a scene's RenderSettings.
Environment StormNightEnvironment();

}  // namespace moto
