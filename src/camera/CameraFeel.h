// What the chase camera adds to the feel of speed: a field of view that
// widens as the bike goes faster, and a shake over rough ground and on
// landings, as large as the impact. The shake is laid on after the follow
// and taken off before the next, so the camera's path never feels it.
#pragma once

#include "common/MathTypes.h"

namespace moto {

struct CameraFeelSettings {
  float baseFov = 65.0f;          // degrees: the chase views at rest and at low speed
  float fovFromKmh = 20.0f;       // km/h where the view starts to widen
  float fovPerKmh = 0.16f;        // degrees per km/h above fovFromKmh
  float maxFov = 80.0f;           // degrees at the bike's top speeds
  float fovDamp = 0.35f;          // s: the view eases to its width, never jumps
  float minAirTime = 0.15f;       // s off the ground before a touchdown counts as a landing
  float landingMinImpact = 1.0f;  // m/s into the ground: softer touchdowns do not shake
  float shakePerImpact = 0.018f;  // m of shake per m/s of landing impact
  float roughPerAccel = 0.0012f;  // m of shake per m/s^2 of the body's jolts on the ground
  float maxShake = 0.2f;          // m
  float headShare = 0.5f;         // share of the shake in the head view (the lens is on the rider)
  float decay = 5.0f;             // 1/s: a landing's shake dies away in about half a second
};

// The chase views' field of view at a speed in km/h.
float ChaseFieldOfView(const CameraFeelSettings& k, float speedKmh);
// Shake amplitude (m) a landing at `impact` m/s into the ground starts.
float LandingShake(const CameraFeelSettings& k, float impact);

// The shake's state, fed once a frame with the followed bike's body.
class CameraShake {
 public:
  // `velocity` of the body (m/s), whether a wheel touches the ground and the
  // ground's normal there, `dt` s of game time.
  void Observe(const CameraFeelSettings& k, const Vec3& velocity, bool grounded, const Vec3& normal,
               float dt);
  // The offset to lay on the camera this frame, in world space, across the
  // camera's right and up axes; `time` s drives the wobble.
  Vec3 Offset(const Quat& cameraRotation, double time) const;

  float amplitude() const { return amplitude_; }
  float lastImpact() const { return lastImpact_; }
  int landings() const { return landings_; }
  void Reset() { *this = CameraShake{}; }

 private:
  float amplitude_ = 0.0f;  // m
  float airTime_ = 0.0f;
  Vec3 airVelocity_{0.0f};
  float lastVy_ = 0.0f;
  float smoothAccel_ = 0.0f;  // m/s^2, the slow part of the vertical acceleration (slopes, crests)
  bool seen_ = false;
  float lastImpact_ = 0.0f;
  int landings_ = 0;
};

}  // namespace moto
