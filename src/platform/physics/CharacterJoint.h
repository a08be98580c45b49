// A character joint (ragdoll shoulders, hips, the rider's sway body): a
// cone-twist joint between this object's body and a connected body (or the
// world), with twist low/high limits, two swing limits and projection that
// puts the body back on its anchor when it drifts.
#pragma once

#include <memory>

#include "common/MathTypes.h"
#include "platform/core/Component.h"

class btConeTwistConstraint;

namespace moto {

class PhysicsWorld;
class Rigidbody;

struct SoftJointLimit {
  float limit = 0.0f;       // degrees
  float bounciness = 0.0f;  // 0..1: how much of the speed into the limit comes back
};

class CharacterJoint final : public Behaviour {
 public:
  CharacterJoint();
  ~CharacterJoint() override;

  // A change of these rebuilds the joint at the next step, anchored where
  // the bodies are then (as after Refresh()).
  Ref<Rigidbody> connectedBody;  // empty: fixed to the world
  Vec3 anchor{0.0f};             // object axes, metres
  Vec3 axis{1.0f, 0.0f, 0.0f};   // twist axis, object axes
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};
  SoftJointLimit lowTwistLimit{-20.0f, 0.0f};
  SoftJointLimit highTwistLimit{70.0f, 0.0f};
  SoftJointLimit swing1Limit{40.0f, 0.0f};  // about swingAxis
  SoftJointLimit swing2Limit{40.0f, 0.0f};  // about axis x swingAxis
  bool enableCollision = false;

  // Read every step.
  bool enableProjection = false;
  float projectionDistance = 0.1f;  // m of anchor drift before projection

  void Refresh();
  // Whether the settings differ from those the joint was built with.
  bool SettingsChanged() const;
  // Distance between the two anchors in the world, m.
  float AnchorError() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Link(PhysicsWorld& world);
  void Unlink();
  void Project();
  Vec3 ConnectedAnchorWorld() const;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint_;
  Rigidbody* body_ = nullptr;
  Rigidbody* connected_ = nullptr;
  Vec3 connectedAnchor_{0.0f};  // in the connected body's (or the world's) axes
  bool anchored_ = false;
  struct Built {
    Rigidbody* connected;
    Vec3 anchor, axis, swingAxis;
    float low, high, swing1, swing2;
    bool enableCollision;
  };
  Built built_{};
  Built Current() const;
};

}  // namespace moto
