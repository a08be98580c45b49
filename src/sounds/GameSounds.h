// The game's sound clips, made in code with the synthesis kit (no sound file
// comes from outside): engine loops for idle and high revs, the engine
// start, tyre roll and skid, the gear change click, the crash thud, the
// countdown beeps and thunder. Every clip is the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace moto {

struct GameSoundSettings {
  int sampleRate = 22050;  // Hz; ample for engine and effects, half the memory of 44.1 kHz
  std::uint32_t seed = 7;  // noise seed of every clip
};

// One engine sound: a train of exhaust pops through the exhaust's resonance,
// over the harmonics of the firing rate a single cylinder's crank gives.
struct EngineLoopRecipe {
  float seconds = 1.0f;        // loop length
  int pulses = 25;             // firing pulses per loop: the firing rate is pulses / seconds
  float popFrequency = 90.0f;  // Hz, body of each pop
  float popDecay = 0.012f;     // s, time constant of a pop
  float noise = 0.3f;          // 0..1 share of noise in a pop
  float resonance = 160.0f;    // Hz, exhaust band-pass centre
  float resonanceQ = 2.0f;
  float brightness = 1500.0f;  // Hz, low-pass cutoff of the dry pops
  float jitter = 0.25f;        // 0..1 pulse-to-pulse loudness variation
  float harmonics = 0.3f;      // 0..1 loudness of the harmonic series against the pops' peak
  int harmonicCount = 6;       // multiples of the firing rate, each at 1/k
};

// Every clip at once, as a bike or a scene picks from them.
struct GameSoundSet {
  ClipRef engineIdle, engineHigh, engineStart;
  ClipRef tyreRoll, tyreSkid;
  ClipRef gearChange, crash;
  ClipRef countdownBeep, countdownGo;
  std::vector<ClipRef> thunder;
};

class GameSounds {
 public:
  explicit GameSounds(GameSoundSettings settings = {});

  // Seamless loops, played with loop on, pitched by the engine speed.
  ClipRef EngineIdle() const;
  ClipRef EngineHigh() const;
  ClipRef TyreRoll() const;
  // Played once.
  ClipRef EngineStart() const;
  ClipRef TyreSkid() const;
  ClipRef GearChange() const;
  ClipRef Crash() const;
  ClipRef CountdownBeep() const;
  ClipRef CountdownGo() const;
  // variant 0, 1, ... gives different rumbles.
  ClipRef Thunder(int variant) const;

  GameSoundSet BuildAll() const;
  // The set with default settings, made once per process (about 20 ms) and
  // shared by every scene that asks; clips never change, so sharing is safe.
  static const GameSoundSet& Shared();
  // Each clip as <dir>/<name>.wav, for listening while tuning; false when a
  // file could not be written.
  bool WriteAll(const std::string& dir) const;

  static ClipRef EngineLoop(const std::string& name, const EngineLoopRecipe& recipe, int sampleRate,
                            std::uint32_t seed);

 private:
  GameSoundSettings settings_;
};

}  // namespace moto
