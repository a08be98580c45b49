// What the rider hears of speed beside the engine: the wind, rising in
// loudness and pitch with the bike's speed (the player's bike only: it is
// heard in the helmet), and the tyres' note of the ground under the rear
// wheel, given to the bike's own tyre source (every bike).
#pragma once

#include "effects/GroundSurface.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "sounds/SpeedSounds.h"

namespace moto {

class MBike;
class SFX;

struct RideSoundSettings {
  float windFromKmh = 15.0f;    // km/h: below, no wind is heard
  float windFullKmh = 100.0f;   // km/h where the wind reaches windVolume
  float windVolume = 0.55f;     // 0..1
  float windPitchLow = 0.8f;    // pitch at windFromKmh
  float windPitchHigh = 1.35f;  // pitch at windFullKmh and above
  float windDamp = 0.25f;       // s: gusts ease in and out, never step
  float surfaceHold = 0.15f;    // s a new ground must last before the tyres change note
};

// The wind's loudness at a speed: air drag grows with the square of the
// speed, and so does the noise of it, up to the full volume.
float WindVolume(const RideSoundSettings& k, float speedKmh);
float WindPitch(const RideSoundSettings& k, float speedKmh);
// The tyre loop of a surface (sand and mud sound like dirt, softer ground
// like grass).
ClipRef TyreClipFor(const SpeedSoundSet& sounds, Surface s);

class RideSound : public Behaviour {
 public:
  RideSoundSettings settings;
  bool windOn = true;  // the player's bike; the rivals' wind would be lost in their engines anyway
  Ref<MBike> bike;
  Ref<SFX> sfx;
  Ref<AudioSource> windSource;
  Surface surface = Surface::Dirt;  // the ground the tyres sound of now

  void Configure(const SpeedSoundSet& sounds);
  void Start() override;
  void Update() override;
  // The tyres hear `s` under the rear wheel for `dt` s; true when their note
  // changed to it.
  bool Hear(Surface s, float dt);

 private:
  void Wind(float kmh, float dt);
  SpeedSoundSet sounds_;
  Surface heard_ = Surface::Dirt;  // the latest ground, waiting for its hold time
  float heardFor_ = 0.0f;
  float windLevel_ = 0.0f, windVelocity_ = 0.0f;
};

}  // namespace moto
