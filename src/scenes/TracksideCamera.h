// A trackside view for watching a run (T while watching): the camera stands
// low beside the track some way ahead of the player's bike, follows it past
// with a long lens, and once the bike is well past moves on to the next spot
// ahead, on the other side. Jumps are seen from the side, the bike in the
// air over its dust. It only draws: nothing of the race reads it.
#pragma once

#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace moto {

class SmoothCam;
class WatchMode;
class oyunBaslangicV0;

class TracksideCamera : public Behaviour {
 public:
  Ref<oyunBaslangicV0> opening;  // holds the player's bike
  Ref<SmoothCam> chase;          // let go while this view is on
  Ref<Camera> camera;
  Ref<WatchMode> watch;  // T turns the view on and off while it watches a run
  bool on = false;
  float ahead = 40.0f;        // m along the track from the bike to the next spot
  float aside = 9.0f;         // m off the track's line
  float height = 2.0f;        // m above the ground there
  float passBy = 18.0f;       // m the bike goes past the spot before the next one
  float fieldOfView = 40.0f;  // degrees

  // The spot `ahead` metres on from node `from` along a closed loop of
  // nodes, `aside` metres to the right (side > 0) or left of the line there,
  // at the node's height.
  static Vec3 SpotAlong(const std::vector<Vec3>& nodes, int from, float ahead, float aside, int side);

  void LateUpdate() override;

 private:
  void Release();
  bool holding_ = false;  // the chase camera let go, the lens changed
  bool haveSpot_ = false;
  Vec3 spot_{0.0f};
  int side_ = 1;
  float chaseFov_ = 60.0f;
};

}  // namespace moto
