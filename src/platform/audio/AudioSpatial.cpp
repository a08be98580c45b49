// Roll-off, 2D/3D blend and playback rate of the game's sound sources.
#include "platform/audio/AudioSpatial.h"

#include <algorithm>
#include <cmath>

namespace moto {

namespace {
constexpr float kMaxRate = 3.0f;
constexpr float kMinDistance = 0.01f;  // m; keeps min / d finite
}  // namespace

float PlaybackRate(float pitch) {
  // An infinite pitch keeps its sign and becomes 3 or -3; NaN becomes 0, which holds the voice.
  if (!std::isfinite(pitch)) return std::isnan(pitch) ? 0.0f : std::copysign(kMaxRate, pitch);
  return std::clamp(pitch, -kMaxRate, kMaxRate);
}

float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
  // Raising lo to at least 0.01 and hi to at least lo keeps clamp's bounds in order and the
  // divisor above zero. With min 2 and max 500, distance 10 gives 2 / 10 = 0.2.
  const float lo = std::max(kMinDistance, std::isfinite(minDistance) ? minDistance : 1.0f);
  const float hi = std::max(lo, std::isfinite(maxDistance) ? maxDistance : lo);
  const float d = std::clamp(std::isfinite(distance) ? distance : hi, lo, hi);
  return lo / d;
}

SpatialMix Spatialise(const ListenerPose& listener, const Vec3& sourcePosition, const SpatialSettings& s) {
  const float blend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 0.0f;
  SpatialMix mix;
  mix.spread = 1.0f - blend;
  if (blend == 0.0f) return mix;
  const Vec3 offset = glm::inverse(listener.rotation) * (sourcePosition - listener.position);
  const float distance = glm::length(offset);
  mix.gain = (1.0f - blend) + blend * DistanceAttenuation(distance, s.minDistance, s.maxDistance);
  // At the listener's own position the direction stays zero, the centre, because dividing by a
  // length near 0 gives no usable direction.
  if (distance > 1e-4f && std::isfinite(distance)) mix.direction = offset / distance;
  return mix;
}

}  // namespace moto
