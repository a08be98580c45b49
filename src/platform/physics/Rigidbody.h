// A simulated rigid body on an object: its colliders and those of its
// children (down to the next body) form one compound shape. The object's
// Transform follows the body after every physics step; a kinematic body
// follows its Transform instead and pushes dynamic ones.
#pragma once

#include <memory>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace moto {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // --- settings read every step ------------------------------------------------
  // Linear and angular drag, 1/s: each step v *= 1 / (1 + drag * dt).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7.0f;  // rad/s
  bool useGravity = true;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  // --- mass properties ---------------------------------------------------------
  float mass() const { return mass_; }
  void SetMass(float kg);
  // Centre of mass in the object's local axes. Setting it moves the shapes
  // relative to the centre, never the object; it also recomputes an inertia
  // tensor that was not set explicitly.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Diagonal inertia in the object's axes, kg*m^2.
  Vec3 inertiaTensor() const;
  void SetInertiaTensor(const Vec3& diagonal);
  void ResetInertiaTensor();

  // --- motion ------------------------------------------------------------------
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  // World velocity of the centre of mass, m/s; angular velocity in rad/s.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // The pose to draw: between the last two steps when interpolating,
  // otherwise the Transform's.
  void GetInterpolatedPose(Vec3& position, Quat& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;
  friend class CharacterJoint;
  friend struct PhysicsObjectInfo;

  bool built() const { return body_ != nullptr; }
  void Build();
  void RebuildShape(const std::vector<Collider*>& colliders);
  void DetachShapes();
  Vec3 WorldInertiaTimes(const Vec3& v) const;
  void ApplyMassProperties();
  void ApplyCenterOfMassShift(const Vec3& oldCom);
  void ComputeAutomaticMassProperties(Vec3& com, Vec3& inertia) const;
  void SetBulletPoseFromTransform(bool keepVelocity);
  void WriteTransformFromBullet();
  float EffectiveMassAt(const Vec3& worldPoint, const Vec3& direction) const;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;  // stands in while there is no collider
  std::vector<Collider*> shapeColliders_;    // compound child i is shapeColliders_[i]
  std::vector<Vec3> childOffsets_;           // child i's position in object axes
  std::vector<Quat> childRotations_;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  Vec3 centerOfMass_{0.0f};
  bool centerOfMassSet_ = false;
  Vec3 inertia_{1.0f};
  bool inertiaSet_ = false;
  int depth_ = 0;  // in the hierarchy: parents write their pose first
  int linkedLayer_ = -1;
  int wheelCount_ = 0;  // wheel colliders on it, counted at the start of each step
  CollisionDetectionMode linkedMode_ = CollisionDetectionMode::Discrete;

  // Poses of the object (not of the centre of mass).
  Vec3 lastPosition_{0.0f};  // as written to or read from the Transform last step
  Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 previousPosition_{0.0f};  // one step earlier, for interpolation
  Quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace moto
