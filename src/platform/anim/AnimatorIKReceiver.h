// The IK call point: a behaviour on the animator's object that also derives
// from this is asked for its IK goals every frame, after the animator has
// posed the skeleton and before it solves the goals.
#pragma once

namespace moto {

class AnimatorIKReceiver {
 public:
  virtual ~AnimatorIKReceiver() = default;
  // Set the goals here with the animator's SetIK* and SetLookAt* calls; they
  // hold for this frame only. The rig has one layer: layerIndex is 0.
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace moto
