// One layer of an animator's posture blend: the pose it blends towards, the
// bones it touches, and how its weight follows an animator parameter.
#pragma once

#include <string>

#include "platform/anim/HumanBone.h"

namespace moto {

enum class AnimatorParameterType { Float, Int, Bool };

// How a layer's target weight (before `weight` scales it) is read.
enum class LayerDrive {
  Constant,      // always 1
  Float,         // the float parameter, clamped to 0..1
  FloatNegated,  // minus the float parameter, clamped (the left half of a -1..1 lean)
  Bool,          // 1 while the bool parameter is true
  IntEquals,     // 1 while the int parameter equals `intValue`
  IntBits,       // 1 while the int parameter shares a bit with `intValue`
};

struct AnimatorLayer {
  // Name of the pose the layer blends towards.
  std::string pose;
  // Additive: adds the difference between `pose` and `referencePose` on top
  // of the layers below; otherwise the layer blends the bones to `pose`.
  bool additive = false;
  std::string referencePose;
  BoneMask mask = kAllBones;
  LayerDrive drive = LayerDrive::Constant;
  std::string parameter;
  int intValue = 0;
  // Scales the driven weight (0..1).
  float weight = 1.0f;
  // Seconds the weight takes to go all the way from 0 to 1 (or back) when
  // its target jumps; 0 follows at once. Runs on scaled time.
  float blendTime = 0.0f;
};

}  // namespace moto
