// The arithmetic that turns a source's settings and its place relative to
// the listener into what is heard: playback rate, gain and direction. It is
// ours, not the device's, so a run without a device computes the same mix.
#pragma once

#include "common/MathTypes.h"

namespace moto {

// Where the sound is heard from (the active camera's object).
struct ListenerPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A source as the mix sees it.
struct SpatialSettings {
  float spatialBlend = 0.0f;   // 0 = 2D (no distance, no direction) .. 1 = fully 3D
  float minDistance = 1.0f;    // m; full volume inside this distance
  float maxDistance = 500.0f;  // m; no further attenuation beyond it
};

struct SpatialMix {
  float gain = 1.0f;     // distance part of the volume, 0..1
  Vec3 direction{0.0f};  // unit vector in listener space (x right, y up, z forward); 0 = centre
  float spread = 1.0f;   // 0 = a point in `direction` .. 1 = all around (2D)
};

// Playback speed for a pitch: 1 is the clip's own speed, negative plays it
// backwards, 0 holds it still and silent. The range is -3..3.
float PlaybackRate(float pitch);

// Logarithmic roll-off: min / d between the two distances, so every
// doubling of distance past minDistance halves the volume (-6 dB), held at
// min / max beyond maxDistance.
float DistanceAttenuation(float distance, float minDistance, float maxDistance);

// The blend weighs both halves: gain = (1 - b) + b * attenuation, and the
// sound spreads from a point (b = 1) to all around (b = 0).
SpatialMix Spatialise(const ListenerPose& listener, const Vec3& sourcePosition, const SpatialSettings& s);

}  // namespace moto
