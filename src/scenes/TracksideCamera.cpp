/*
 * Picks fixed standpoints along the AI path beside the track and turns the camera to the player's
 * bike each frame. LateUpdate first decides whether the view is on, then takes the lens from the
 * chase camera, picks a new spot when needed and aims. SpotAlong finds the spots and Release hands
 * the view back; holding_ and haveSpot_ carry the state between frames.
 */
#include "scenes/TracksideCamera.h"

#include <cmath>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "camera/SmoothCam.h"
#include "common/Layers.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/Physics.h"
#include "race/WatchMode.h"
#include "race/oyunBaslangicV0.h"

namespace moto {

Vec3 TracksideCamera::SpotAlong(const std::vector<Vec3>& nodes, int from, float ahead, float aside,
                                int side) {
  const int n = static_cast<int>(nodes.size());
  if (n == 0) return Vec3(0.0f);
  // Wraps negative indices too: from = -1 with 5 nodes gives 4.
  int i = ((from % n) + n) % n;
  if (n == 1) return nodes[static_cast<std::size_t>(i)];
  float left = std::max(ahead, 0.0f);
  // Walk on node by node until `ahead` is used up, within one lap.
  for (int steps = 0; steps < n; ++steps) {
    const int j = (i + 1) % n;
    const float step = glm::length(nodes[static_cast<std::size_t>(j)] - nodes[static_cast<std::size_t>(i)]);
    // With nodes 30 m apart and ahead 40, the second segment ends the walk a third of the way
    // along. The length test skips doubled nodes, which would divide by zero.
    if (step >= left && step > 1e-4f) {
      const Vec3 a = nodes[static_cast<std::size_t>(i)], b = nodes[static_cast<std::size_t>(j)];
      const Vec3 at = a + (b - a) * (left / step);
      Vec3 along(b.x - a.x, 0.0f, b.z - a.z);
      const float flat = glm::length(along);
      if (flat < 1e-4f) return at;
      along /= flat;
      const Vec3 right(along.z, 0.0f, -along.x);  // y up: forward +z has right +x
      return at + right * (side > 0 ? aside : -aside);
    }
    left -= step;
    i = j;
  }
  return nodes[static_cast<std::size_t>(i)];
}

void TracksideCamera::Release() {
  if (!holding_) return;
  holding_ = false;
  haveSpot_ = false;
  if (chase) chase->SetEnabled(true);
  if (camera) camera->fieldOfView = chaseFov_;
}

void TracksideCamera::LateUpdate() {
  const MBike* bike = opening ? opening->seciliMotorMbike.get() : nullptr;
  const AiMotorv3* tracker = bike ? bike->aiScript.get() : nullptr;
  // Past the line the finish camera takes the view over.
  if (tracker && (tracker->isFinishLine || tracker->isAfterFinish)) {
    // With holding_ cleared here, a later Release does nothing and leaves the chase camera alone.
    on = holding_ = haveSpot_ = false;
    return;
  }
  const bool watching = watch && watch->watching();
  if (!watching) on = false;
  if (watching && engine().input().GetKeyDown(KeyCode::T)) on = !on;
  if (!on || !tracker || tracker->path.empty()) return Release();
  // Runs once per hold; repeated, it would save this view's own lens as chaseFov_.
  if (!holding_) {
    holding_ = true;
    if (chase) chase->SetEnabled(false);
    if (camera) {
      chaseFov_ = camera->fieldOfView;
      camera->fieldOfView = fieldOfView;
    }
  }
  const Vec3 at = bike->transform().position();
  const Vec3 heading = bike->transform().rotation() * Vec3(0, 0, 1);
  const Vec3 flat = glm::length(Vec3(heading.x, 0, heading.z)) > 1e-4f
                        ? glm::normalize(Vec3(heading.x, 0, heading.z))
                        : Vec3(0, 0, 1);
  // Second test catches a bike over 120 m from the spot at the default ahead.
  const bool passed =
      haveSpot_ && (glm::dot(at - spot_, flat) > passBy || glm::length(at - spot_) > 3.0f * ahead);
  if (!haveSpot_ || passed) {
    std::vector<Vec3> nodes;
    nodes.reserve(tracker->path.size());
    for (const Ref<Transform>& node : tracker->path)
      if (node) nodes.push_back(node->position());
    spot_ = SpotAlong(nodes, tracker->currentPathObjv2, ahead, aside, side_);
    side_ = -side_;
    RaycastHit hit;
    // Starting 200 m up, the ray reaches 200 m below the node; on a miss the node's height stays.
    if (Physics::Raycast(engine(), spot_ + Vec3(0, 200, 0), {0, -1, 0}, &hit, 400.0f,
                         LayerMask(kGroundLayer)))
      spot_.y = hit.point.y;
    spot_.y += height;
    haveSpot_ = true;
  }
  transform().SetPosition(spot_);
  transform().LookAt(at + Vec3(0, 0.8f, 0));
}

}  // namespace moto
