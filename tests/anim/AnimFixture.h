// A headless engine with one rider: a humanoid skeleton under "rider", its
// animator, and helpers to compare poses.
#pragma once

#include <gtest/gtest.h>

#include "common/Rotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RiderPostures.h"
#include "platform/core/Engine.h"

namespace moto::test {

constexpr float kFrame = 1.0f / 60.0f;

// Degrees between two rotations / two directions.
inline float DegreesBetween(const Quat& a, const Quat& b) { return AngleBetween(a, b); }
inline float DegreesBetween(const Vec3& a, const Vec3& b) {
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

class RiderTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& rider = engine.CreateObject("rider");
  HumanoidSkeleton skeleton = HumanoidSkeleton::Build(engine, rider.transform());
  Animator& animator = AddAnimator();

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
