// The computer riders' driver: turns the bike's path into throttle, brake
// and steering for its own MBike (never the player's shared holder). It
// steers at a node a speed-dependent distance ahead, slows for the bends and
// crests it sees coming, eases off a wheelie and rides on after a restart.
// `skill` makes opponents differ; `--bot` puts one on the player's bike.
#pragma once
#include <vector>

#include "bike/RaceFacts.h"
#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "tracking/PathGeometry.h"

namespace moto {

class MBike;
class AiMotorv3;

struct RiderDriverSettings {
  float skill = 1.0f;               // 0.5 .. 1: share of the full pace through bends
  float topSpeed = 125.0f;          // km/h never aimed above
  float lateralGrip = 5.0f;         // m/s^2 of cornering the driver trusts at skill 1
  float braking = 6.0f;             // m/s^2 it expects to slow by
  float crestSpeed = 55.0f;         // km/h over a crest that drops away (a jump)
  float lookAheadBase = 5.0f;       // m
  float lookAheadPerSpeed = 0.35f;  // m per m/s
  float previewDistance = 90.0f;    // m of path read for bends and crests
  float steerRate = 6.0f;           // steering input per second
  float rejoinBearing = 20.0f;      // degrees off the aim from which the driver slows to turn back
  float rejoinSpeed = 35.0f;        // km/h at twice that bearing and beyond
  float stuckBelow = 3.0f;          // km/h: slower than this while racing counts as stuck
  float stuckSeconds = 3.0f;        // s stuck before the driver asks for a restart
  float noProgressSeconds = 6.0f;   // s without reaching a new path node before it does
  float lostBelow = 8.0f;           // m under the nearest node: fallen off the world, ask for a restart
  // Lines in the pack: each rider keeps the line it started on (its grid
  // slot's offset from the path, times laneShare), passes a slower bike
  // ahead on the side with room, and follows one it cannot pass.
  float laneShare = 0.6f;            // of the grid slot's offset from the path, in the race
  int startLaneNodes = 50;           // path nodes (4 m) the grid's lines are held, then eased over as many
  float laneLimit = 2.5f;            // m: the farthest a line or a pass strays from the path
  float laneRate = 1.5f;             // m/s: how fast the rider moves across to a new line
  float passWidth = 1.8f;            // m across between two bikes side by side
  float alongside = 2.5f;            // m along within which a bike counts as beside this one
  float lookForTraffic = 14.0f;      // m ahead that a bike in the same line is seen, at the least
  float lookForTrafficMost = 40.0f;  // m: at speed, as far as the braking to a stop takes
  float followGap = 3.0f;            // m kept behind a bike that cannot be passed
  float passMargin = 2.0f;           // km/h faster than the bike ahead to go round it
  float passClosing = 4.0f;          // km/h over the pace of a bike being passed, at the most
  float wideBand = 4.5f;             // m across within which a bike off this rider's line is still watched
  float wideClosing = 10.0f;         // km/h over such a bike's pace this rider closes on it, at the most
  // A spread of pace: the throttle's share at full input falls with skill,
  // so the faster riders also pull away on the straights.
  float throttleAtSkillZero = 1.0f;  // share at skill 0; 1 at skill 1, a line between
};

class RiderDriver : public BikeDriver {
 public:
  RiderDriverSettings settings;
  // Last decision, for telemetry and tests.
  float targetSpeed = 0.0f;  // km/h
  float bearing = 0.0f;      // degrees to the aim point, + right
  bool passing = false;      // going round a bike ahead
  bool following = false;    // held behind one

  // Control values for this physics step; called by the bike in step 2.
  void Drive(MBike& bike, float dt, float& vertical, float& horizontal) override;

 private:
  float AimBearing(const MBike& bike, const AiMotorv3& t) const;
  float SpeedAhead(const MBike& bike, const AiMotorv3& t) const;
  float GroundGrip(const MBike& bike) const;
  float RejoinSpeed() const;
  Vec3 NodeAt(const AiMotorv3& t, int i) const;
  Vec3 PathRight(const AiMotorv3& t, int node) const;
  float OffsetFromPath(const MBike& bike, const AiMotorv3& t) const;
  float PathDistance(const AiMotorv3& t, Vec3 from, Vec3 to, int at) const;
  float Traffic(const MBike& bike, const AiMotorv3& t, float dt);
  // The race's bikes, taken once on the first step (a race adds none later);
  // the handles empty if one goes.
  std::vector<Ref<MBike>> others_;
  mutable PathGeometry geometry_;  // the path's measures, kept until a node moves
  float steer_ = 0.0f;
  bool laneSet_ = false;
  float gridLane_ = 0.0f;       // m right of the path of the grid slot (within laneLimit)
  float lane_ = 0.0f;           // m right of the path: the line this rider keeps
  float offset_ = 0.0f;         // m right of the path aimed at now (the line, or a pass)
  float stuck_ = 0.0f;          // s slower than stuckBelow
  float sinceProgress_ = 0.0f;  // s since the farthest node so far was reached
  int bestNode_ = 0;
};

}  // namespace moto
