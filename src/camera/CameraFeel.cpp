#include "camera/CameraFeel.h"

#include <algorithm>
#include <cmath>

namespace moto {

float ChaseFieldOfView(const CameraFeelSettings& k, float speedKmh) {
  const float over = std::max(0.0f, std::fabs(speedKmh) - k.fovFromKmh);
  return std::min(k.baseFov + k.fovPerKmh * over, k.maxFov);
}

float LandingShake(const CameraFeelSettings& k, float impact) {
  if (!(impact >= k.landingMinImpact)) return 0.0f;
  return std::min(k.shakePerImpact * impact, k.maxShake);
}

void CameraShake::Observe(const CameraFeelSettings& k, const Vec3& velocity, bool grounded,
                          const Vec3& normal, float dt) {
  if (!(dt > 0.0f)) return;
  amplitude_ *= std::exp(-k.decay * dt);
  if (!grounded) {
    airTime_ += dt;
    airVelocity_ = velocity;
    lastVy_ = velocity.y;
    return;
  }
  const bool landed = airTime_ > 0.0f;
  if (airTime_ >= k.minAirTime) {
    lastImpact_ = std::max(0.0f, -glm::dot(airVelocity_, normal));
    ++landings_;
    amplitude_ = std::max(amplitude_, LandingShake(k, lastImpact_));
  }
  airTime_ = 0.0f;
  if (landed) {
    // The touchdown's own jolt is the landing's, measured above.
    lastVy_ = velocity.y;
    return;
  }
  // Rough ground: the quick jolts of the body's vertical speed, without the
  // slow swell of slopes and crests (a low-pass of 0.2 s taken off).
  const float accel = seen_ ? (velocity.y - lastVy_) / dt : 0.0f;
  seen_ = true;
  lastVy_ = velocity.y;
  smoothAccel_ += (accel - smoothAccel_) * std::min(1.0f, dt / 0.2f);
  const float rough = std::min(k.roughPerAccel * std::fabs(accel - smoothAccel_), k.maxShake);
  amplitude_ = std::min(std::max(amplitude_, rough), k.maxShake);
}

Vec3 CameraShake::Offset(const Quat& cameraRotation, double time) const {
  if (!(amplitude_ > 1e-4f)) return Vec3(0.0f);
  // Two sums of unrelated frequencies (Hz): a jitter that never repeats visibly.
  const double t = time * 2.0 * 3.14159265358979;
  const float x = float(0.6 * std::sin(t * 13.0) + 0.4 * std::sin(t * 21.7 + 1.3));
  const float y = float(0.6 * std::sin(t * 17.3 + 0.7) + 0.4 * std::sin(t * 27.1 + 2.1));
  return cameraRotation * Vec3(x * amplitude_ * 0.6f, y * amplitude_, 0.0f);
}

}  // namespace moto
