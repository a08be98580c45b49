// Path tracking per bike, once per physics step.
#include "bike/AiMotorv3.h"

#include <algorithm>

#include "bike/MBike.h"
#include "bike/RaceFacts.h"
#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto {

namespace {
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
    for (WheelCollider* w : {Motor->coll_frontWheel.get(), Motor->coll_rearWheel.get()}) {
      if (!w) continue;
      w->motorTorque = 0.0f;
      w->brakeTorque = 1000.0f;
    }
    return;
  }
  if (!isAfterFinish) GetSteer();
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
  Motor->reSpawnPoint = path[static_cast<std::size_t>(pathindex)]->position();
  Motor->reSpawnDirection = node;
  // At the last node the target is the node itself: face on along the path.
  if (currentPathObjv2 == pathindex && pathindex > 0)
    Motor->reSpawnDirection = node + (node - path[static_cast<std::size_t>(pathindex - 1)]->position());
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
