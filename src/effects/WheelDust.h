// The dust a bike raises: roost thrown back from the rear wheel under
// throttle (more with speed and wheelspin), a thin trail when it rolls, and
// a burst around the wheels where it lands a jump, coloured by the ground.
// It only reads the bike, so a race rides the same with or without it.
#pragma once

#include "common/MathTypes.h"
#include "effects/DustPool.h"
#include "effects/GroundSurface.h"
#include "platform/core/Component.h"

namespace moto {

class MBike;

struct WheelDustSettings {
  float roostPerSpeed = 5.0f;     // particles/s per m/s of speed at full throttle
  float roostPerSlip = 150.0f;    // particles/s per unit of the rear tyre's combined slip at full throttle
  float trailPerSpeed = 1.2f;     // particles/s per m/s whatever the throttle: dust rolling off the tyre
  float maxRate = 260.0f;         // particles/s
  float minAirTime = 0.15f;       // s off the ground before a touchdown counts as a landing
  float landingMinImpact = 1.0f;  // m/s into the ground: softer touchdowns raise no burst
  float landingPerImpact = 9.0f;  // particles per m/s of impact
  int landingMax = 110;
};

// How much the ground gives up as dust: packed dirt and sand most, grass
// (clods of turf) and rock (grit) less.
float SurfaceDustShare(Surface s);
// Particles per second from the rear wheel: `throttle` 0..1, `speed` m/s,
// `slip` the tyre's combined slip.
float RoostRate(const WheelDustSettings& k, float throttle, float speed, float slip);
// Particles of a landing that hit the ground at `impact` m/s.
int LandingBurstCount(const WheelDustSettings& k, float impact);

class WheelDust : public Behaviour {
 public:
  WheelDustSettings settings;
  Ref<MBike> bike;       // this object's, when not given
  Ref<DustCloud> cloud;  // the scene's pool

  // The last landing, for whoever wants to show it: m/s into the ground.
  float lastImpact = 0.0f;
  int landings = 0;

  void Start() override;
  void Update() override;

 private:
  void Roost(MBike& b, float dt);
  void WatchLanding(MBike& b, float dt);
  void LandingBurst(const Vec3& at, Surface s, float impact);
  float owed_ = 0.0f;     // particles of the roost not yet emitted
  float airTime_ = 0.0f;  // s with both wheels off the ground
  Vec3 airVelocity_{0.0f};
};

}  // namespace moto
