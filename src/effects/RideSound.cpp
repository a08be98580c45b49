/*
 * Turns the bike's state into two sounds each frame. Speed sets a target loudness and a pitch for
 * a looping wind source, which Start creates only if wind is on and has a clip. The ground under
 * the rear wheel passes through Hear, which holds back brief changes, before the bike's own tyre
 * source gets another clip. Configure has to come before Start, which reads the wind clip.
 */
#include "effects/RideSound.h"

#include <algorithm>
#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "bike/SFX.h"
#include "common/Interp.h"
#include "platform/core/Engine.h"

namespace moto {

float WindVolume(const RideSoundSettings& k, float speedKmh) {
  const float span = k.windFullKmh - k.windFromKmh;
  if (!(span > 0.0f)) return 0.0f;
  // With the default settings 57.5 km/h is halfway, x = 0.5, which gives a quarter of the full
  // volume, about 0.14. Reversing counts like riding forwards.
  const float x = std::clamp((std::fabs(speedKmh) - k.windFromKmh) / span, 0.0f, 1.0f);
  return k.windVolume * x * x;
}

float WindPitch(const RideSoundSettings& k, float speedKmh) {
  const float span = k.windFullKmh - k.windFromKmh;
  // Pitch rises in a straight line, unlike the volume; an empty speed range leaves it at the low
  // end.
  const float x = span > 0.0f ? std::clamp((std::fabs(speedKmh) - k.windFromKmh) / span, 0.0f, 1.0f) : 0.0f;
  return k.windPitchLow + (k.windPitchHigh - k.windPitchLow) * x;
}

ClipRef TyreClipFor(const SpeedSoundSet& sounds, Surface s) {
  switch (s) {
    case Surface::Dirt:
      return sounds.tyreDirt;
    case Surface::Sand:
      // A set without its own sand or mud loop falls back to dirt.
      return sounds.tyreSand ? sounds.tyreSand : sounds.tyreDirt;
    case Surface::Mud:
      return sounds.tyreMud ? sounds.tyreMud : sounds.tyreDirt;
    case Surface::Grass:
      return sounds.tyreGrass;
    case Surface::Rock:
      return sounds.tyreRock;
  }
  return sounds.tyreDirt;
}

void RideSound::Configure(const SpeedSoundSet& sounds) { sounds_ = sounds; }

void RideSound::Start() {
  if (!bike) bike = GetComponent<MBike>();
  if (!sfx) sfx = GetComponent<SFX>();
  if (!windOn || !sounds_.wind) return;
  AudioSource& w = gameObject().AddComponent<AudioSource>();
  w.playOnAwake = false;
  w.loop = true;
  w.clip = sounds_.wind;
  // The loop starts silent and keeps running; from here on Wind only changes its volume and pitch.
  w.volume = 0.0f;
  w.spatialBlend = 0.0f;  // in the helmet, not out on the track
  w.Play();
  windSource = &w;
}

void RideSound::Update() {
  MBike* b = bike.get();
  if (!b) return;
  const float dt = engine().time().deltaTime;
  const AiMotorv3* ai = b->aiScript.get();
  const bool silent = (ai && ai->isFinishLine) || b->isFailed || b->crashed;
  // After a finish, fail or crash the wind is given speed zero, so it eases out instead of cutting
  // off.
  Wind(silent ? 0.0f : b->bikeSpeed, dt);
  WheelHit hit;
  const WheelCollider* rear = b->coll_rearWheel.get();
  // With the wheel in the air the hold time neither grows nor resets.
  if (!rear || !rear->GetGroundHit(hit)) return;
  if (!Hear(SurfaceUnderWheel(hit), dt)) return;
  // The bike's own tyre source takes the new ground's loop; its loudness
  // and pitch stay the bike's (by road speed).
  if (AudioSource* tyres = sfx ? sfx->tireSound.get() : nullptr) {
    if (ClipRef clip = TyreClipFor(sounds_, surface)) {
      const bool playing = tyres->isPlaying();  // a new clip stops the old one
      tyres->clip = clip;
      if (playing) tyres->Play();
    }
  }
}

bool RideSound::Hear(Surface s, float dt) {
  // A change of ground restarts the count, so flickering along a track's edge keeps the old note.
  // At 0.02 s a frame and a hold of 0.15 s, the eighth frame in a row makes the switch.
  if (s != heard_) {
    heard_ = s;
    heardFor_ = 0.0f;
  }
  heardFor_ += std::max(dt, 0.0f);
  if (heard_ == surface || heardFor_ < settings.surfaceHold) return false;
  surface = heard_;
  return true;
}

void RideSound::Wind(float kmh, float dt) {
  AudioSource* w = windSource.get();
  if (!w) return;
  // The smoothing step is kept above zero even when game time stands still.
  windLevel_ = SmoothDamp(windLevel_, WindVolume(settings, kmh), windVelocity_, settings.windDamp, kInfinity,
                          std::max(dt, 1e-4f));
  w->volume = std::clamp(windLevel_, 0.0f, 1.0f);
  w->pitch = WindPitch(settings, kmh);
}

}  // namespace moto
