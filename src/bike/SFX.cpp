/*
 * Turns the bike's state into sound. Start builds the high-rpm, skid and tyre sources beside the
 * idle one and sets the loops going. Each frame Update reads the MBike on the same object: Loops
 * sets volume and pitch from rpm and speed, then changes of gear and crash state fire single
 * sounds. Slide and Wheelspin both work the one skid source, judging by the grip the physics step
 * left on the rear wheel.
 */
#include "bike/SFX.h"

#include <algorithm>
#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "progress/Catalogue.h"
#include "sounds/GameSounds.h"

namespace moto {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Below this stiffness the handling step has the tyre sliding (brake slide
// sideways, launch wheelspin forwards); riding grip is 4.
constexpr float kSlipStiffness = 1.5f;
}  // namespace

SFXTuning SFXTuning::From(const CatalogueBikeSound& s) {
  // The values go in by position, so their order must match the one SFXTuning takes.
  return {s.highRpmVolume, s.highRpmVolumeOffsett, s.highRpmPitch, s.highRpmPitchOffset,
          s.idleVolume,    s.idlePitchOffset,      s.skidVolume};
}

SFX::SFX() {
  // Invoke in Update names this method by the same string, so the two must stay alike.
  Expose("playEngineWorkSound", [this] { playEngineWorkSound(); });
}

// Start hands the high, skid and tyre clips to their sources once, so this has to run before it.
void SFX::Configure(const GameSoundSet& s, const SFXTuning& t) {
  engineStartSound = s.engineStart;
  gearingSound = s.gearChange;
  IdleRPM = s.engineIdle;
  highRPM = s.engineHigh;
  skid = s.tyreSkid;
  tires = s.tyreRoll;
  crash = s.crash;
  highRpmVolume = t.highRpmVolume;
  highRpmVolumeOffsett = t.highRpmVolumeOffsett;
  highRpmPitch = t.highRpmPitch;
  highRpmPitchOffset = t.highRpmPitchOffset;
  idleVolume = t.idleVolume;
  idlePitchOffset = t.idlePitchOffset;
  skidVolume = t.skidVolume;
}

void SFX::Start() {
  GameObject& go = gameObject();
  // The idle loop's source: the bike's own, made here when the scene gave none.
  AudioSource* def = go.GetComponent<AudioSource>();
  if (!def) {
    def = &go.AddComponent<AudioSource>();
    def->playOnAwake = false;
  }
  AudioSource& high = go.AddComponent<AudioSource>();
  high.playOnAwake = false;
  high.loop = true;
  high.clip = highRPM;
  high.pitch = 0.0f;
  high.volume = 0.0f;
  high.spatialBlend = 1.0f;
  high.minDistance = 1.5f;
  highRPMAudio = &high;
  AudioSource& sk = go.AddComponent<AudioSource>();
  sk.playOnAwake = false;
  sk.loop = false;
  sk.clip = skid;
  sk.pitch = 0.0f;
  sk.volume = skidVolume;
  sk.spatialBlend = 1.0f;
  skidSound = &sk;
  AudioSource& ti = go.AddComponent<AudioSource>();
  ti.playOnAwake = false;
  ti.loop = true;
  ti.clip = tires;
  ti.pitch = 1.0f;
  ti.volume = 0.0f;
  ti.spatialBlend = 1.0f;
  tireSound = &ti;
  defaultAudio = def;
  linkToBike = go.GetComponent<MBike>();
  def->spatialBlend = 1.0f;
  def->loop = true;
  if (engineStartSound) def->PlayOneShot(engineStartSound);
  playEngineWorkSound();
  // Starting from the bike's current gear keeps the first frame from sounding a shift.
  if (MBike* b = linkToBike.get()) lastGear = b->CurrentGear;
}

void SFX::playEngineWorkSound() {
  if (AudioSource* d = defaultAudio.get()) {
    d->clip = IdleRPM;
    d->Play();
  }
  if (AudioSource* h = highRPMAudio.get()) h->Play();
  if (AudioSource* t = tireSound.get()) t->Play();
}

void SFX::Update() {
  MBike* b = linkToBike.get();
  AudioSource* def = defaultAudio.get();
  AudioSource* sk = skidSound.get();
  // Loops, Slide and Wheelspin use these references unchecked and rely on this test.
  if (!b || !def || !sk || !highRPMAudio || !tireSound) return;
  const AiMotorv3* ai = b->aiScript.get();
  if ((ai && ai->isFinishLine) || b->isFailed) {
    // Silent after the finish line or a lost race.
    def->SetEnabled(false);
    highRPMAudio->SetEnabled(false);
    sk->SetEnabled(false);
    tireSound->SetEnabled(false);
    return;
  }
  const float dt = engine().time().deltaTime;
  // Runs before the crash flag below is updated, so the crash mix starts one frame after the crash
  // sound.
  Loops(dt);
  if (b->restartBike) {
    def->Stop();
    def->pitch = 1.0f;
    if (engineStartSound) def->PlayOneShot(engineStartSound);
    Invoke("playEngineWorkSound", 1.0f);
  }
  if (b->CurrentGear != lastGear) {
    if (gearingSound) def->PlayOneShot(gearingSound, 0.1f);
    lastGear = b->CurrentGear;
  }
  // The own flag limits the sound to one per crash and re-arms once the bike clears its state.
  if (b->crashed && !crashed) {
    if (crash) def->PlayOneShot(crash, 0.5f);
    crashed = true;
  } else if (!b->crashed && crashed) {
    crashed = false;
  }
  Slide();
  Wheelspin();
  // Full volume comes at 60 km/h; 40 km/h gives 0.7.
  if (isSkidingRear) sk->volume = Clamp01(b->bikeSpeed * 0.015f + 0.1f);
  if (pati) {
    // The spin swells and drops in pitch.
    sk->volume += dt;
    sk->pitch -= dt;
  }
}

void SFX::Loops(float dt) {
  MBike& b = *linkToBike.get();
  AudioSource& def = *defaultAudio.get();
  AudioSource& high = *highRPMAudio.get();
  AudioSource& ti = *tireSound.get();
  if (b.isRearWheelInAir) {
    // Airborne the engine runs free: its note creeps up, the tyres fall silent.
    high.pitch += 0.01f * dt;
    ti.volume = 0.0f;
    return;
  }
  // Rolling backwards makes the rpm negative, and the square root below needs a value of zero or
  // more.
  const float r = b.EngineRedline != 0.0f ? std::fabs(b.EngineRPM / b.EngineRedline) : 0.0f;
  const float v = std::fabs(b.bikeSpeed);
  if (crashed) {
    def.pitch = 1.0f;
    def.volume = 0.5f;
  } else {
    def.pitch = r + idlePitchOffset;
    // The idle fades as revs rise: a quarter of the redline leaves an eighth of idleVolume, half
    // of it none.
    def.volume = idleVolume * 0.5f * (0.5f - r);
  }
  // Pitch follows road speed, not rpm, so a gear change does not make it jump; only the volume
  // follows the revs.
  high.pitch = highRpmPitchOffset + highRpmPitch * (b.bikeSpeed * 0.09f);
  high.volume = Clamp01(highRpmVolume * std::sqrt(r) + highRpmVolumeOffsett) * 0.5f;
  if (v > 0.9f) {
    ti.volume = Clamp01(v * 0.004f + 0.1f) * 0.5f;
    ti.pitch = v * 0.05f + 0.5f;
  } else {
    ti.volume = 0.0f;
  }
}

void SFX::Slide() {
  MBike& b = *linkToBike.get();
  AudioSource& sk = *skidSound.get();
  const WheelCollider* rear = b.coll_rearWheel.get();
  if (!rear) return;
  const float side = rear->sidewaysFriction.stiffness;
  // Braking starts the rear at a side stiffness of 1, so a slide sounds at once above 30 km/h.
  // Slowing below that does not end it; releasing the brake or leaving the ground does.
  if (side < kSlipStiffness && !isSkidingRear && b.bikeSpeed > 30.0f && !b.isRearWheelInAir) {
    sk.pitch = 1.0f;
    sk.volume = 0.0f;
    sk.Play();
    isSkidingRear = true;
  } else if ((side >= kSlipStiffness || b.isRearWheelInAir) && isSkidingRear) {
    sk.pitch = 0.0f;
    sk.volume = 0.0f;
    sk.Stop();
    isSkidingRear = false;
  }
}

void SFX::Wheelspin() {
  MBike& b = *linkToBike.get();
  AudioSource& sk = *skidSound.get();
  const WheelCollider* rear = b.coll_rearWheel.get();
  if (!rear) return;
  const float fwd = rear->forwardFriction.stiffness;
  // The launch sets 0.001 here and the first ordinary throttle step restores riding grip, which
  // ends the spin.
  if (fwd < kSlipStiffness && !pati) {
    sk.pitch = 1.0f;
    sk.volume = 0.0f;
    sk.Play();
    pati = true;
  } else if (fwd >= kSlipStiffness && pati) {
    sk.pitch = 0.0f;
    sk.volume = 0.0f;
    sk.Stop();
    pati = false;
  }
}

}  // namespace moto
