/*
 * Turns the bike's motion and tyre contacts into particle bursts in the cloud's pool. Each frame
 * Update checks that there is something to work with, then Roost emits from the rear wheel's
 * contact and WatchLanding times the flight and fires a ring of sprays at touchdown. The free
 * functions hold the arithmetic, apart from the emitting. Carried between frames are the unemitted
 * part of the roost and the flight's time and last velocity.
 */
#include "effects/WheelDust.h"

#include <algorithm>
#include <cmath>

#include "bike/MBike.h"
#include "platform/core/Engine.h"

namespace moto {

float SurfaceDustShare(Surface s) {
  switch (s) {
    case Surface::Dirt:
      return 1.0f;
    case Surface::Sand:
      return 1.2f;
    case Surface::Mud:
      return 0.6f;
    case Surface::Grass:
      return 0.45f;
    case Surface::Rock:
      return 0.3f;
  }
  return 1.0f;
}

float RoostRate(const WheelDustSettings& k, float throttle, float speed, float slip) {
  const float t = std::clamp(throttle, 0.0f, 1.0f);
  const float v = std::max(speed, 0.0f);
  // With the default settings, 10 m/s at full throttle and slip 0.2 give 12 + (50 + 30) = 92
  // particles/s; with the throttle shut only the 12 remain.
  const float rate = k.trailPerSpeed * v + t * (k.roostPerSpeed * v + k.roostPerSlip * std::fabs(slip));
  return std::min(rate, k.maxRate);
}

int LandingBurstCount(const WheelDustSettings& k, float impact) {
  // Written as a negated test so that a NaN impact also returns 0 instead of reaching the int
  // cast. By default 5 m/s gives 45 particles.
  if (!(impact >= k.landingMinImpact)) return 0;
  return std::min(k.landingMax, static_cast<int>(k.landingPerImpact * impact));
}

void WheelDust::Start() {
  if (!bike) bike = GetComponent<MBike>();
}

void WheelDust::Update() {
  MBike* b = bike.get();
  const float dt = engine().time().deltaTime;
  if (!b || !b->rb || !cloud || b->crashed || !(dt > 0.0f)) {
    owed_ = 0.0f;
    return;
  }
  Roost(*b, dt);
  WatchLanding(*b, dt);
}

void WheelDust::Roost(MBike& b, float dt) {
  WheelHit hit;
  WheelCollider* rear = b.coll_rearWheel.get();
  if (!rear || !rear->GetGroundHit(hit)) {
    owed_ = 0.0f;
    return;
  }
  const Surface s = SurfaceUnderWheel(hit);
  const Vec3 v = b.rb->velocity();
  const float speed = glm::length(v);
  const float slip = std::hypot(hit.forwardSlip, hit.sidewaysSlip);
  // Whole particles are emitted and the fraction is kept, so the rate holds at any frame rate: 1.5
  // a frame gives 1, then 2.
  owed_ += RoostRate(settings, b.Vertical, speed, slip) * SurfaceDustShare(s) * dt;
  const int count = static_cast<int>(owed_);
  if (count == 0) return;
  owed_ -= float(count);
  // Clods thrown back and up off the tread (the faster the tyre spins
  // against the ground, the harder and higher), and a third as much dust
  // that hangs in the air behind the bike and swells.
  const float throw_ = 1.5f + 0.25f * speed + 6.0f * std::min(slip, 1.0f);
  const Color c = DustColor(s);
  DustBurst clods;
  clods.position = hit.point + hit.normal * 0.05f;
  clods.velocity =
      v * 0.35f - hit.forwardDir * throw_ * std::max(b.Vertical, 0.2f) + hit.normal * (1.8f + 0.12f * speed);
  clods.spread = 2.5f + 0.12f * speed;
  clods.color = c;
  clods.size = 0.035f + 0.0015f * std::min(speed, 25.0f);
  clods.life = 1.0f;
  // Integer division keeps the total exact: 7 splits into 5 clods and 2 dust, while 1 or 2 go
  // wholly to clods.
  clods.count = count - count / 3;
  cloud->pool.Emit(clods);
  DustBurst dust = clods;
  dust.velocity = v * 0.5f + hit.normal * 1.2f;
  dust.spread = 1.5f + 0.08f * speed;
  dust.color = {0.5f * c.r + 0.4f, 0.5f * c.g + 0.38f, 0.5f * c.b + 0.34f, 1.0f};
  dust.size = 0.12f;
  dust.life = 1.6f;
  dust.count = count / 3;
  cloud->pool.Emit(dust);
}

void WheelDust::WatchLanding(MBike& b, float dt) {
  // The rear wheel is asked first, so its contact is the one used when both touch.
  WheelCollider* wheels[] = {b.coll_rearWheel.get(), b.coll_frontWheel.get()};
  WheelHit hit;
  const WheelCollider* down = nullptr;
  for (WheelCollider* w : wheels)
    if (w && w->GetGroundHit(hit)) {
      down = w;
      break;
    }
  if (!down) {
    airTime_ += dt;
    // Kept from the last airborne frame, because by touchdown the contact may already have taken
    // away the falling speed.
    airVelocity_ = b.rb->velocity();
    return;
  }
  if (airTime_ >= settings.minAirTime) {
    // Only the speed into the surface counts: falling at 6 m/s onto flat ground gives 6, while
    // moving along the surface gives 0.
    lastImpact = std::max(0.0f, -glm::dot(airVelocity_, hit.normal));
    ++landings;
    LandingBurst(hit.point, SurfaceUnderWheel(hit), lastImpact);
  }
  airTime_ = 0.0f;
}

void WheelDust::LandingBurst(const Vec3& at, Surface s, float impact) {
  const int count = LandingBurstCount(settings, impact);
  if (count == 0) return;
  // A ring of eight sprays outwards along the ground, faster for a harder hit.
  constexpr int kSprays = 8;
  for (int i = 0; i < kSprays; ++i) {
    const float a = 2.0f * kPi * float(i) / float(kSprays);
    DustBurst burst;
    burst.position = at + Vec3(0.0f, 0.05f, 0.0f);
    burst.velocity = Vec3(std::cos(a), 0.3f, std::sin(a)) * (1.0f + 0.5f * impact);
    burst.spread = 0.8f;
    burst.color = DustColor(s);
    burst.size = 0.12f;
    burst.life = 1.4f;
    // 45 particles make eight sprays of 5; a count below eight still gives each spray one.
    burst.count = std::max(1, count / kSprays);
    cloud->pool.Emit(burst);
  }
}

}  // namespace moto
