// The bike's sound: an idle engine loop pitched by the engine speed, a
// high-revving loop pitched by road speed, tyre roll, a skid for brake
// slides and launch wheelspin, and one-shots for start, gear and crash. All
// four sources are fully 3D, so the computer riders are heard where they are.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace moto {

class MBike;
struct GameSoundSet;
struct CatalogueBikeSound;

// The seven per-bike tuning values, filled from the catalogue.
struct SFXTuning {
  float highRpmVolume = 0.8f;         // scale of sqrt(rpm / redline)
  float highRpmVolumeOffsett = 0.0f;  // added before the clamp
  float highRpmPitch = 0.12f;         // pitch per (km/h * 0.09)
  float highRpmPitchOffset = 0.5f;
  float idleVolume = 1.0f;
  float idlePitchOffset = 0.6f;
  float skidVolume = 0.6f;

  static SFXTuning From(const CatalogueBikeSound& sound);
};

class SFX : public Behaviour {
 public:
  Ref<MBike> linkToBike;
  int lastGear = 0;
  bool crashed = false;
  Ref<AudioSource> highRPMAudio, skidSound, tireSound;
  Ref<AudioSource> defaultAudio;
  ClipRef engineStartSound, gearingSound, IdleRPM, highRPM, skid, tires, crash;
  float highRpmVolume = 0.8f, highRpmVolumeOffsett = 0.0f, highRpmPitch = 0.12f, highRpmPitchOffset = 0.5f;
  float idleVolume = 1.0f, idlePitchOffset = 0.6f, skidVolume = 0.6f;
  bool pati = false;
  bool isSkidingRear = false;

  SFX();
  // Clips from the game's synthesised set and the bike's tuning.
  void Configure(const GameSoundSet& sounds, const SFXTuning& tuning);

  void Start() override;
  void Update() override;
  void playEngineWorkSound();

 private:
  void Loops(float dt);
  void Slide();
  void Wheelspin();
};

}  // namespace moto
