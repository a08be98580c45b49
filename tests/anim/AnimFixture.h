// A headless engine with one rider: a humanoid skeleton under "rider", its
// animator, and helpers to compare poses.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "common/Rotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorIKReceiver.h"
#include "platform/core/Engine.h"
#include "rider/RiderPostures.h"

namespace moto::test {

constexpr float kFrame = 1.0f / 60.0f;

// Degrees between two rotations / two directions.
inline float DegreesBetween(const Quat& a, const Quat& b) { return AngleBetween(a, b); }
inline float DegreesBetween(const Vec3& a, const Vec3& b) {
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

// A behaviour that answers the animator's IK call with whatever the test
// asks, and counts the calls.
class IKProbe : public Behaviour, public AnimatorIKReceiver {
 public:
  std::function<void(Animator&)> onIK;
  int calls = 0;
  void OnAnimatorIK(int /*layerIndex*/) override {
    ++calls;
    if (onIK) onIK(*GetComponent<Animator>());
  }
};

class RiderTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& rider = engine.CreateObject("rider");
  HumanoidSkeleton skeleton = HumanoidSkeleton::Build(engine, rider.transform());
  Animator& animator = AddAnimator();
  IKProbe& probe = rider.AddComponent<IKProbe>();

  Transform& Bone(HumanBone b) { return *skeleton.bone(b); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

 private:
  Animator& AddAnimator() {
    Animator& a = rider.AddComponent<Animator>();
    a.SetSkeleton(skeleton);
    return a;
  }
};

}  // namespace moto::test
