// The sounds of going fast, made in code like the rest of the game's clips:
// the wind past the rider's helmet, and the tyres' note on each ground
// (knobblies crunching on dirt, swishing through grass, rattling on rock,
// hissing through sand, churning mud).
// Every clip is a seamless loop and the same on every run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace moto {

struct SpeedSoundSet {
  ClipRef wind;
  ClipRef tyreDirt, tyreGrass, tyreRock, tyreSand, tyreMud;
};

class SpeedSounds {
 public:
  explicit SpeedSounds(int sampleRate = 22050, std::uint32_t seed = 31);

  ClipRef Wind() const;
  ClipRef TyreDirt() const;
  ClipRef TyreGrass() const;
  ClipRef TyreRock() const;
  ClipRef TyreSand() const;
  ClipRef TyreMud() const;

  SpeedSoundSet BuildAll() const;
  // Made once per process and shared: clips never change.
  static const SpeedSoundSet& Shared();
  // Each clip as <dir>/<name>.wav; false when a file could not be written.
  bool WriteAll(const std::string& dir) const;

 private:
  int rate_;
  std::uint32_t seed_;
};

}  // namespace moto
