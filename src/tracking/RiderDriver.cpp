// The driver's decision per physics step: aim, pace, then throttle.
#include "tracking/RiderDriver.h"

#include <algorithm>
#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/Interp.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/physics/WheelCollider.h"

namespace moto {

namespace {
constexpr float kRadToDeg = 57.2957795f;

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

// Node i wrapped round the path.
Vec3 RiderDriver::NodeAt(const AiMotorv3& t, int i) const { return geometry_.Position(t.path, i); }

// Unit, flat, to the right of the path's way at a node.
Vec3 RiderDriver::PathRight(const AiMotorv3& t, int node) const { return geometry_.Right(t.path, node); }

// m to the right of the path at the bike's nearest node.
float RiderDriver::OffsetFromPath(const MBike& bike, const AiMotorv3& t) const {
  return glm::dot(bike.transform().position() - NodeAt(t, t.pathindex), PathRight(t, t.pathindex));
}

// Bearing, in degrees, to the first node at least the look-ahead distance
// on, moved across to the line aimed at.
float RiderDriver::AimBearing(const MBike& bike, const AiMotorv3& t) const {
  const float v = bike.bikeSpeed / 3.6f;
  const float reach = settings.lookAheadBase + settings.lookAheadPerSpeed * v;
  const Vec3 p = bike.transform().position();
  const int n = static_cast<int>(t.path.size());
  Vec3 aim = NodeAt(t, t.pathindex + 1);
  int at = t.pathindex + 1;
  for (int k = 1; k < n; ++k) {
    at = t.pathindex + k;
    aim = NodeAt(t, at) + PathRight(t, at) * offset_;
    if (Flat(aim - p) >= reach) break;
  }
  const Vec3 local = bike.transform().InverseTransformPoint(Vec3(aim.x, p.y, aim.z));
  return std::atan2(local.x, local.z) * kRadToDeg;
}

// The speed (km/h) the bike may carry now so that it can still slow for
// every bend and crest of the preview: v^2 = v_bend^2 + 2 a d.
float RiderDriver::SpeedAhead(const MBike&, const AiMotorv3& t) const {
  const float grip = settings.lateralGrip * settings.skill;
  float best = settings.topSpeed / 3.6f;
  float travelled = 0.0f;
  const int n = static_cast<int>(t.path.size());
  for (int k = 0; k < n && travelled < settings.previewDistance; ++k) {
    // The node's bend with the next two (PathGeometry: the turn over the
    // node, the flat lengths in and out, a climb in and a fall after it).
    const PathGeometry::Bend& m = geometry_.BendAt(t.path, t.pathindex + k);
    travelled += m.lab;
    if (m.skip) continue;
    float limit = m.turn > 1e-4f ? std::sqrt(grip * m.half / m.turn) : best;
    if (m.crest) limit = std::min(limit, settings.crestSpeed / 3.6f);
    const float reachable =
        std::sqrt(limit * limit + 2.0f * settings.braking * std::max(travelled - m.lab, 0.0f));
    best = std::min(best, reachable);
  }
  return best * 3.6f;
}

// What the ground under the wheels gives of the track's grip: off the dirt
// the bends ask for a slower pace (v^2 scales with the grip).
float RiderDriver::GroundGrip(const MBike& bike) const {
  float grip = 1.0f;
  WheelHit hit;
  for (const WheelCollider* w : {bike.coll_frontWheel.get(), bike.coll_rearWheel.get()})
    if (w && w->GetGroundHit(hit)) grip = std::min(grip, hit.material.grip);
  return std::clamp(grip, 0.2f, 1.0f);
}

// Pointed well away from the aim (run wide, landed askew, put back after a
// crash): slow to a pace the bike can turn at before going on, so it rides
// back to the track instead of on across the grass.
float RiderDriver::RejoinSpeed() const {
  const float off = std::abs(bearing);
  if (off <= settings.rejoinBearing) return settings.topSpeed;
  const float u = std::min((off - settings.rejoinBearing) / settings.rejoinBearing, 1.0f);
  return Lerp(settings.topSpeed, settings.rejoinSpeed, u);
}

// m along the path from a point near this rider's node to one near node
// `at` (negative when behind), counted node to node over the shorter way.
float RiderDriver::PathDistance(const AiMotorv3& t, Vec3 from, Vec3 to, int at) const {
  const int n = static_cast<int>(t.path.size());
  int k = ((at - t.pathindex) % n + n) % n;
  if (k > n / 2) k -= n;
  float along = 0.0f;
  for (int i = 0; i < std::abs(k); ++i) {
    const int a = k > 0 ? t.pathindex + i : t.pathindex - i - 1;
    along += (k > 0 ? 1.0f : -1.0f) * Flat(NodeAt(t, a + 1) - NodeAt(t, a));
  }
  auto wayAt = [&](int node) {
    const Vec3 r = PathRight(t, node);
    return Vec3(-r.z, 0.0f, r.x);
  };
  return along + glm::dot(to - NodeAt(t, at), wayAt(at)) -
         glm::dot(from - NodeAt(t, t.pathindex), wayAt(t.pathindex));
}

// The other bikes near ahead: a slower one in this rider's line is passed
// on the side with more room when this rider is the faster, else followed
// at followGap. Returns the speed (km/h) this rider may carry for them, and
// moves the aimed line (offset_) towards the pass or back to its own.
float RiderDriver::Traffic(const MBike& bike, const AiMotorv3& t, float dt) {
  const Vec3 p = bike.transform().position();
  const Vec3 right = PathRight(t, t.pathindex);
  const Vec3 way(-right.z, 0.0f, right.x);  // the path's way, flat
  const float mine = OffsetFromPath(bike, t);
  float wanted = lane_, allowed = settings.topSpeed;
  passing = following = false;
  // Far enough ahead to slow to a stopped bike's pace in time.
  const float v = bike.bikeSpeed / 3.6f;
  float nearest = std::clamp(v * v / (2.0f * settings.braking) + settings.followGap, settings.lookForTraffic,
                             settings.lookForTrafficMost);
  float room = 0.0f;  // the line that gives a bike alongside room
  bool roomSet = false;
  // The lines of the bikes beside this one: a pass does not move across
  // into one of them.
  float beside[8];
  int besideCount = 0;
  for (const Ref<MBike>& ref : others_) {
    const MBike* other = ref.get();
    if (!other || other == &bike || !other->gameObject().activeInHierarchy() || besideCount == 8) continue;
    const Vec3 d = other->transform().position() - p;
    if (std::abs(glm::dot(d, way)) < 2.0f * settings.alongside && std::abs(d.y) <= 3.0f)
      beside[besideCount++] = mine + glm::dot(d, right);
  }
  // The speed (km/h) from which this rider, braking, comes down to `theirs`
  // (m/s) a follow gap behind a bike `ahead` metres on: v^2 = theirs^2 + 2 a d.
  auto reachable = [&](float theirs, float ahead) {
    const float gap = std::max(ahead - settings.followGap, 0.0f);
    return std::sqrt(theirs * theirs + 2.0f * settings.braking * gap) * 3.6f;
  };
  auto open = [&](float line) {
    if (std::abs(line) > settings.laneLimit + 0.01f) return false;
    for (int i = 0; i < besideCount; ++i)
      if (std::abs(beside[i] - line) < settings.passWidth) return false;
    return true;
  };
  for (const Ref<MBike>& ref : others_) {
    MBike* other = ref.get();
    if (!other || other == &bike || !other->gameObject().activeInHierarchy()) continue;
    if (!other->rb || other->rb->isKinematic() || other->flashTimer) continue;
    const Vec3 d = other->transform().position() - p;
    if (std::abs(d.y) > 3.0f) continue;
    // Along and across the path rather than along this bike's straight
    // way: into a bend a bike ahead is off the tangent but in the same line.
    float ahead = glm::dot(d, way), side = glm::dot(d, right);
    if (const AiMotorv3* o = other->aiScript.get(); o && Flat(d) > settings.alongside) {
      ahead = PathDistance(t, bike.transform().position(), other->transform().position(), o->pathindex);
      side = OffsetFromPath(*other, *o) - mine;
    }
    // Off this rider's line but on the track (running wide, coming back
    // across): not closed on faster than wideClosing over its pace.
    if (std::abs(side) >= settings.passWidth) {
      if (ahead > 0.5f && ahead < nearest && std::abs(side) < settings.wideBand && !other->crashed) {
        allowed = std::min(allowed, reachable(std::max(glm::dot(other->rb->velocity(), way), 0.0f), ahead) +
                                        settings.wideClosing);
      }
      continue;
    }
    // Alongside (wheel to wheel, or just behind and closing across): give
    // it room, a pass width off its side of the track; the other rider does
    // the same, so two bikes side by side part instead of leaning together.
    if (std::abs(ahead) < settings.alongside && !other->crashed) {
      const float theirs = mine + side;
      const float away = side > 0.0f || (side == 0.0f && lane_ < 0.0f) ? -1.0f : 1.0f;
      room = Clamp(theirs + away * settings.passWidth, -settings.laneLimit, settings.laneLimit);
      roomSet = true;
    }
    if (ahead <= 0.5f || ahead >= nearest) continue;
    nearest = ahead;
    const float theirs = mine + side;
    const float theirSpeed = glm::dot(other->rb->velocity(), way) * 3.6f;
    if (targetSpeed > theirSpeed + settings.passMargin && !other->crashed) {
      // Round it on the side with more room between the line limits, if
      // no bike beside this one rides there (else the other side, or not).
      const float left = theirs - settings.passWidth, rightSide = theirs + settings.passWidth;
      bool goRight =
          std::abs(rightSide) < std::abs(left) || (std::abs(rightSide) == std::abs(left) && lane_ >= 0.0f);
      const float first = Clamp(goRight ? rightSide : left, -settings.laneLimit, settings.laneLimit);
      const float second = Clamp(goRight ? left : rightSide, -settings.laneLimit, settings.laneLimit);
      if (open(first) && std::abs(first - theirs) >= 0.8f * settings.passWidth) {
        wanted = first;
        passing = true;
      } else if (open(second) && std::abs(second - theirs) >= 0.8f * settings.passWidth) {
        wanted = second;
        passing = true;
      }
    }
    // Not yet across: no closer than followGap at the other's pace.
    // Slowing at the driver's braking, it comes down to their pace by
    // followGap behind them. Going by, it closes no faster than passClosing
    // over their pace (they may drift across).
    const bool clear = std::abs(mine - theirs) >= 0.8f * settings.passWidth;
    const float behind = reachable(std::max(theirSpeed, 0.0f) / 3.6f, ahead);
    if (!clear) {
      following = !passing;
      allowed = std::min(allowed, behind);
    } else {
      allowed = std::min(allowed, behind + settings.passClosing);
    }
  }
  // A bike alongside is given room before any pass goes on: two riders
  // each passing another can be side by side, and neither then leans in.
  if (roomSet) wanted = room;
  const float step = settings.laneRate * dt;
  offset_ = Clamp(wanted, offset_ - step, offset_ + step);
  return allowed;
}

void RiderDriver::Drive(MBike& bike, float dt, float& vertical, float& horizontal) {
  const AiMotorv3* t = bike.aiScript.get();
  if (!t || t->path.size() < 2) {
    vertical = horizontal = 0.0f;
    return;
  }
  geometry_.BeginStep();
  // Through the ground or off a cliff with no respawn zone below: back to
  // the path rather than falling for ever.
  const Vec3 node = NodeAt(*t, t->pathindex);
  if (!bike.crashed && !bike.restartBike && bike.transform().position().y < node.y - settings.lostBelow) {
    bike.restartBike = bike.restartSignal = true;
  }
  // Stuck (nose against a fence or a jump's face, wedged on a rock): back to
  // the path as a player would press restart.
  const bool racing = !bike.crashed && !bike.flashTimer && !t->isFinishLine && t->timeAi > 1.0f;
  // Or going nowhere (sliding back down a face, scrubbing along a fence at
  // a tight bend): no new node for noProgressSeconds.
  stuck_ = racing && bike.bikeSpeed < settings.stuckBelow ? stuck_ + dt : 0.0f;
  if (t->pathindex > bestNode_) {
    bestNode_ = t->pathindex;
    sinceProgress_ = 0.0f;
  } else if (racing) {
    sinceProgress_ += dt;
  }
  if ((stuck_ > settings.stuckSeconds || sinceProgress_ > settings.noProgressSeconds) && !bike.restartBike) {
    bike.restartBike = bike.restartSignal = true;
    stuck_ = sinceProgress_ = 0.0f;
  }
  // Off the grid every rider holds its slot's line, so the pack gets away
  // four abreast instead of closing on the middle; over the start's run
  // (past the first bends) the lines ease to the race's: the rivals keep a
  // share of their slot's, the player's bike (--bot) rides the path itself,
  // as the star times were set on.
  if (!laneSet_) {
    for (MBike* b : engine().FindObjectsOfType<MBike>(true)) others_.emplace_back(b);
    gridLane_ = offset_ = Clamp(OffsetFromPath(bike, *t), -settings.laneLimit, settings.laneLimit);
    laneSet_ = true;
  }
  const float raceLane = bike.ai ? gridLane_ * settings.laneShare : 0.0f;
  const float run = float(bestNode_) - float(settings.startLaneNodes);
  lane_ = Lerp(gridLane_, raceLane, std::clamp(run / float(settings.startLaneNodes), 0.0f, 1.0f));
  bearing = AimBearing(bike, *t);
  targetSpeed = std::min(SpeedAhead(bike, *t) * std::sqrt(GroundGrip(bike)), RejoinSpeed());
  targetSpeed = std::min(targetSpeed, Traffic(bike, *t, dt));
  // Full input gives the curve's limit times the bike's steering factor.
  const float lock = std::max(
      1.0f, bike.tempMaxWheelAngle * ((bike.Direksiyon_Katsayisi + (bike.Engine - 63.0f) / 60.0f) * 0.8f));
  const float wanted = Clamp(bearing / lock, -1.0f, 1.0f);
  const float step = settings.steerRate * dt;
  steer_ = Clamp(wanted, steer_ - step, steer_ + step);
  horizontal = std::abs(steer_) < 0.01f ? 0.0f : steer_;

  const float error = targetSpeed - bike.bikeSpeed;
  vertical = error > 0.0f ? Clamp(error / 8.0f, 0.3f, 1.0f) : (error < -6.0f ? -1.0f : 0.0f);
  if (vertical > 0.0f) vertical *= Lerp(settings.throttleAtSkillZero, 1.0f, settings.skill);
  // A rising nose past 25 degrees: ease off before the bike loops (only
  // the throttle is eased, so the angles are asked for only then).
  if (vertical > 0.0f) {
    const Vec3 e = EulerAngles(bike.transform().rotation());
    if (e.x > 270.0f && e.x < 335.0f) vertical = 0.0f;
  }
}

}  // namespace moto
