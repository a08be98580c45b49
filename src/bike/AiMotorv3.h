// Every bike's path tracker: the race time, the nearest path node within a
// 30-node window, the time stamp of each node for the standings, the
// respawn point and direction, and the hard brake after the finish line.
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
  int lastRespawnNode_ = -1;
  float lastRespawnTime_ = 0.0f;  // s of race time
};

}  // namespace moto
