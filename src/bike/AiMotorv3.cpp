// Path tracking per bike, once per physics step.
#include "bike/AiMotorv3.h"

#include <algorithm>
#include <cmath>

#include "bike/MBike.h"
#include "bike/RaceFacts.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace moto {

namespace {
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void CollectActive(Transform& t, std::vector<Ref<Transform>>& out) {
  if (!t.gameObject().activeSelf()) return;
  out.emplace_back(&t);
  for (Transform* child : t.children()) CollectActive(*child, out);
}
}  // namespace

void AiMotorv3::Start() {
  Motor = GetComponent<MBike>();
  if (!Motor) Motor = GetComponentInParent<MBike>();
  GetPath();
  zamanKayit.assign(path.size(), 0.0f);
  if (!dB1)
    if (GameObject* g = engine().Find(objectnames::kGenelOyunScript)) dB1 = g->GetComponent<RaceStart>();
  if (path.size() < 2) Log::Error("path tracker: the path needs at least two nodes");
}

void AiMotorv3::GetPath() {
  path.clear();
  if (pathGroup) CollectActive(*pathGroup, path);
}

void AiMotorv3::FixedUpdate() {
  if (!Motor || path.size() < 2) return;
  if (!dB1 || !dB1->Basladi) {
    Motor->reSpawnPoint = path[0]->position();
    Motor->reSpawnDirection = path[1]->position();
    return;
  }
  timeAi += engine().time().deltaTime;
  if (isFinishLine) {
    RunOut();
    return;
  }
  if (!isAfterFinish) GetSteer();
}

// --- the run-out after the line -------------------------------------------------

// The place home, taken on the first step past the line: the trackers step
// one after another, so two bikes over the line in one step still differ.
int AiMotorv3::PlaceHome() const {
  int order = 0;
  for (const AiMotorv3* t : engine().FindObjectsOfType<AiMotorv3>())
    if (t != this && t->finishOrder >= 0) ++order;
  return order;
}

Vec3 AiMotorv3::NodePosition(int i) const {
  const int last = static_cast<int>(path.size()) - 1;
  return path[static_cast<std::size_t>(std::clamp(i, 0, last))]->position();
}

// Metres along the path from node 0 (the start line, just past the finish)
// to the bike, counting the nodes whose planes it has crossed.
float AiMotorv3::RunOutTravelled() {
  const Vec3 p = Motor->transform().position();
  const int count = static_cast<int>(path.size());
  while (runOutNode_ + 2 < count) {
    const Vec3 a = NodePosition(runOutNode_ + 1), b = NodePosition(runOutNode_ + 2);
    if (glm::dot(Vec3(p.x - a.x, 0.0f, p.z - a.z), Vec3(b.x - a.x, 0.0f, b.z - a.z)) < 0.0f) break;
    runOutTravelled_ += FlatDistance(a, NodePosition(runOutNode_));
    ++runOutNode_;
  }
  const Vec3 a = NodePosition(runOutNode_), b = NodePosition(runOutNode_ + 1);
  const Vec3 way(b.x - a.x, 0.0f, b.z - a.z);
  const float l = glm::length(way);
  return runOutTravelled_ + (l > 1e-3f ? glm::dot(Vec3(p.x - a.x, 0.0f, p.z - a.z), way) / l : 0.0f);
}

// Steering at the first node 6 m or more on, moved `offset` metres across
// (+ right), as the bike's full lock turns input into an angle.
float AiMotorv3::RunOutSteer(float offset) const {
  const Vec3 p = Motor->transform().position();
  const int count = static_cast<int>(path.size());
  int at = runOutNode_ + 1;
  while (at + 2 < count && FlatDistance(NodePosition(at), p) < 6.0f) ++at;
  const Vec3 n0 = NodePosition(at), n1 = NodePosition(at + 1);
  Vec3 along(n1.x - n0.x, 0.0f, n1.z - n0.z);
  if (glm::length(along) < 1e-3f) return 0.0f;
  along = glm::normalize(along);
  const Vec3 aim = n0 + Vec3(along.z, 0.0f, -along.x) * offset;
  const Vec3 local = Motor->transform().InverseTransformPoint(Vec3(aim.x, p.y, aim.z));
  const float bearing = std::atan2(local.x, local.z) * 57.2957795f;
  const float lock =
      std::max(1.0f, Motor->tempMaxWheelAngle *
                         ((Motor->Direksiyon_Katsayisi + (Motor->Engine - 63.0f) / 60.0f) * 0.8f));
  return Motor->bikeSpeed > 2.0f ? std::clamp(bearing / lock, -1.0f, 1.0f) : 0.0f;
}

// Rolls the bike on from the line to its spot and holds it there. It coasts
// down to runOutRollSpeed and keeps that on a whiff of throttle (coasting
// alone stopped it within 40 m, on the racing line); the brakes take what
// it carries over the pace that stops it at the spot, v^2 = 2 a d; across
// to its side in the last runOutMerge metres. The tracker steps after its
// bike (the builder adds it second), so its brake is what the wheels keep.
void AiMotorv3::RunOut() {
  WheelCollider* front = Motor->coll_frontWheel.get();
  WheelCollider* rear = Motor->coll_rearWheel.get();
  if (!front || !rear || path.size() < 3) return;
  if (finishOrder < 0) finishOrder = PlaceHome();
  const float side = finishOrder % 2 ? -1.0f : 1.0f;
  const float left = runOutDistance + runOutStagger * float(finishOrder / 2) - RunOutTravelled();
  const float across = std::clamp((runOutMerge - left) / (runOutMerge - 4.0f), 0.0f, 1.0f);
  runOutSteer = RunOutSteer(side * runOutAside * across);
  const float v = Motor->bikeSpeed;
  const float pace = std::sqrt(2.0f * runOutDecel * std::max(left, 0.0f)) * 3.6f;
  const float roll = std::min(runOutRollSpeed, pace);
  const bool stopped = left <= 0.0f && v < 4.0f;
  runOutThrottle = stopped ? 0.0f : std::clamp((roll - v) / 8.0f, 0.02f, 0.6f);
  const float brake = stopped ? 1000.0f : std::clamp((v - pace) * runOutBrake, 0.0f, 1000.0f);
  if (brake <= 0.0f) return;
  runOutThrottle = 0.02f;
  for (WheelCollider* w : {front, rear}) {
    w->motorTorque = 0.0f;
    w->brakeTorque = brake;
  }
}

// A window of 15 nodes back and 14 ahead; the lower index wins a tie.
void AiMotorv3::FindNearestNode() {
  const Vec3 p = Motor->transform().position();
  tmpMagnitudeDistance = 5000.0f;
  const int last = std::min(pathindex + 15, static_cast<int>(path.size()));
  for (int i = std::max(pathindex - 15, 0); i < last; ++i) {
    const float d = glm::length(p - path[static_cast<std::size_t>(i)]->position());
    if (d < tmpMagnitudeDistance) {
      pathindex = i;
      tmpMagnitudeDistance = d;
    }
  }
}

void AiMotorv3::GetSteer() {
  if (path.empty()) return;
  zamanKayit[static_cast<std::size_t>(currentPathObjv2)] = timeAi;
  if (!Motor->crashed && !Motor->restartBike) FindNearestNode();
  const int count = static_cast<int>(path.size());
  CheckLastNode();
  // At the last node the target stays there: the progress the standings
  // read never wraps back to the first node during a race.
  currentPathObjv2 = std::min(pathindex + 1, count - 1);
  const Vec3 node = path[static_cast<std::size_t>(currentPathObjv2)]->position();
  const Transform& bike = Motor->transform();
  steerVector = bike.InverseTransformPoint(Vec3(node.x, bike.position().y, node.z));
  const float len = glm::length(steerVector);
  steerAngle = len > 0.0f ? steerVector.x / len : 0.0f;
  // Opponents keep their respawn point on the path as the player does, so a
  // crashed opponent is put back where it fell, not at the start.
  SetRespawnAt(pathindex);
}

// The bike goes back onto node `at`, facing the next one (past the last
// node, on along the path's last direction).
void AiMotorv3::SetRespawnAt(int at) {
  const int count = static_cast<int>(path.size());
  const Vec3 here = path[static_cast<std::size_t>(at)]->position();
  Motor->reSpawnPoint = here;
  Motor->reSpawnDirection = at + 1 < count
                                ? path[static_cast<std::size_t>(at + 1)]->position()
                                : here + (here - path[static_cast<std::size_t>(at - 1)]->position());
}

void AiMotorv3::PlaceRespawn() {
  const int count = static_cast<int>(path.size());
  if (!Motor || count < 2 || !dB1 || !dB1->Basladi) return;  // before the start: the grid's spot
  int from = pathindex;
  // Back at the spot it was put on (or slid a little back from it) soon after.
  const bool again = lastRespawnNode_ >= 0 && timeAi - lastRespawnTime_ < respawnRepeatSeconds &&
                     from >= lastRespawnNode_ - 2 && from <= lastRespawnNode_ + 1;
  if (again) from = lastRespawnNode_ + respawnStep;
  from = std::min(from, count - 1);
  int at = from;
  for (int k = from; k < std::min(from + respawnSearch, count); ++k) {
    if (LevelAcross(k)) {
      at = k;
      break;
    }
  }
  SetRespawnAt(at);
  lastRespawnNode_ = at;
  lastRespawnTime_ = timeAi;
}

// The first static surface within 8 m below `from`: bodies (the bike being
// put back, another bike on the spot) are looked through.
bool AiMotorv3::GroundBelow(Vec3 from, RaycastHit& hit) const {
  for (int tries = 0; tries < 4; ++tries) {
    if (!Physics::Raycast(engine(), from, Vec3(0.0f, -1.0f, 0.0f), &hit, 8.0f, kAllLayers,
                          QueryTriggerInteraction::Ignore))
      return false;
    if (!hit.rigidbody) return true;
    from = hit.point - Vec3(0.0f, 0.05f, 0.0f);
  }
  return false;
}

// The ground a metre and a bit either side of the node, and under it, is
// solid, near level across the way and free of slopes (a ramp's flank, a
// berm's wall). Bodies (another bike on the spot) do not count as ground.
bool AiMotorv3::LevelAcross(int node) const {
  const int count = static_cast<int>(path.size());
  const Vec3 p = path[static_cast<std::size_t>(node)]->position();
  const Vec3 q = path[static_cast<std::size_t>(node + 1 < count ? node + 1 : node - 1)]->position();
  Vec3 way(q.x - p.x, 0.0f, q.z - p.z);
  if (glm::length(way) < 1e-3f) return false;
  way = glm::normalize(way);
  const Vec3 right(way.z, 0.0f, -way.x);
  const float minUp = std::cos(respawnLevelDegrees * 0.0174532925f);
  float h[3];
  for (int i = 0; i < 3; ++i) {
    RaycastHit hit;
    if (!GroundBelow(p + right * (1.2f * float(i - 1)) + Vec3(0.0f, 3.0f, 0.0f), hit) || hit.normal.y < minUp)
      return false;
    h[i] = hit.point.y;
  }
  return std::fabs(h[2] - h[0]) <= 2.4f * std::tan(respawnLevelDegrees * 0.0174532925f);
}

// The lap counts once the bike's nearest node is the last one (the search
// window moves on only node by node, so it got there through the lap) and
// it is beyond the plane through that node square to the path there.
void AiMotorv3::CheckLastNode() {
  const int count = static_cast<int>(path.size());
  if (passedLastNode || pathindex != count - 1) return;
  const Vec3 last = path[static_cast<std::size_t>(count - 1)]->position();
  const Vec3 before = path[static_cast<std::size_t>(count - 2)]->position();
  const Vec3 along(last.x - before.x, 0.0f, last.z - before.z);
  const Vec3 p = Motor->transform().position();
  if (glm::dot(Vec3(p.x - last.x, 0.0f, p.z - last.z), along) >= 0.0f) passedLastNode = true;
}

}  // namespace moto
