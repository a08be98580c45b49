// Every bike's path tracker: the race time, the nearest path node within a
// 30-node window, the time stamp of each node for the standings, the
// respawn point and direction, and the run-out after the finish line: the
// bike rolls on down the start straight, pulls aside of the racing line to
// a spot of its own and stops there.
#pragma once
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace moto {

class MBike;
class RaceStart;
struct RaycastHit;

class AiMotorv3 : public Behaviour {
 public:
  std::vector<Ref<Transform>> path;
  Ref<Transform> pathGroup;
  int currentPathObjv2 = 0;
  float steerAngle = 0.0f;  // sine of the bearing to the target node, -1 left .. 1 right
  Vec3 steerVector{0.0f};
  Ref<MBike> Motor;
  std::vector<float> zamanKayit;  // s of race time per node
  float timeAi = 0.0f;            // s
  bool isFinishLine = false;
  bool isAfterFinish = false;
  Ref<RaceStart> dB1;
  float tmpMagnitudeDistance = 0.0f;  // m
  int pathindex = 0;
  // The bike has gone past the plane of the path's last node, having ridden
  // the lap (the finish counts there even when the trigger was missed).
  bool passedLastNode = false;

  // Where a restart puts the bike: from the nearest node on, the first whose
  // ground lies near level across the way (put back upright on a kicker's
  // 16 degree flank, the rear wheel only spun); a second restart within
  // respawnRepeatSeconds that would come back to the same spot moves on by
  // respawnStep nodes instead.
  float respawnLevelDegrees = 10.0f;   // the most the ground may lean across the way
  int respawnSearch = 12;              // nodes looked at on from the nearest
  int respawnStep = 3;                 // nodes (about 12 m) a repeated restart moves on
  float respawnRepeatSeconds = 15.0f;  // s of race time

  // The run-out. The k-th bike home (from 0) stops on the right for even k,
  // on the left for odd, runOutDistance + runOutStagger * (k / 2) metres down
  // the path from the start line (just past the finish), runOutAside off
  // it; it moves across only in the last runOutMerge metres, so the bikes
  // home later pass the ones standing aside on the racing line.
  float runOutDistance = 45.0f;   // m from the start line to the first two spots
  float runOutStagger = 16.0f;    // m between spots on one side
  float runOutAside = 3.2f;       // m off the path (inside the narrowest track's half width)
  float runOutMerge = 22.0f;      // m before its spot that a bike moves across
  float runOutRollSpeed = 25.0f;  // km/h the bike rolls on at towards its spot
  float runOutDecel = 4.5f;       // m/s^2 the bike slows by into its spot
  float runOutBrake = 60.0f;      // N*m per km/h over the pace that stops it at its spot
  // What the run-out asks of the bike's controls (its step reads them once
  // the line is crossed): throttle 0 .. 1 and steering -1 .. 1.
  float runOutThrottle = 0.0f;
  float runOutSteer = 0.0f;
  int finishOrder = -1;  // the bike's place home, from 0; -1 before the line

  void Start() override;
  void FixedUpdate() override;
  void GetPath();
  void GetSteer();
  // Sets the bike's reSpawnPoint and reSpawnDirection for the restart now.
  void PlaceRespawn();

 private:
  void FindNearestNode();
  void CheckLastNode();
  bool LevelAcross(int node) const;
  bool GroundBelow(Vec3 from, RaycastHit& hit) const;
  void SetRespawnAt(int at);
  void RunOut();
  int PlaceHome() const;
  Vec3 NodePosition(int i) const;  // clamped to the path
  float RunOutTravelled();
  float RunOutSteer(float offset) const;
  int runOutNode_ = 0;            // the node behind the bike on its run-out (0: the start line)
  float runOutTravelled_ = 0.0f;  // m from node 0 to node runOutNode_
  int lastRespawnNode_ = -1;
  float lastRespawnTime_ = 0.0f;  // s of race time
};

}  // namespace moto
