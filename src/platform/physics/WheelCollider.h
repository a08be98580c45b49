// A wheel: a ray cast along the body's down axis for the suspension (spring,
// damper, travel), forward and sideways tyre forces from friction curves, and
// the wheel's own spin from motor and brake torque. Forces go to the body the
// wheel belongs to (the nearest Rigidbody on this object or a parent).
#pragma once

#include <memory>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/physics/GroundMaterial.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace moto {

class PhysicsWorld;
class Rigidbody;

struct JointSpring {
  float spring = 35000.0f;      // N/m
  float damper = 4500.0f;       // N*s/m
  float targetPosition = 0.5f;  // 0 full extension .. 1 full compression, where the spring pushes nothing
};

struct WheelHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 forwardDir{0.0f};   // along the ground, where the wheel rolls
  Vec3 sidewaysDir{0.0f};  // along the ground, to the wheel's right
  float force = 0.0f;      // suspension force (the tyre's load), N
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Ref<Collider> collider;
  GroundMaterial material;  // of the ground at the contact point
};

class WheelCollider final : public Behaviour {
 public:
  WheelCollider();
  ~WheelCollider() override;

  // --- settings -----------------------------------------------------------------
  float mass = 20.0f;                  // kg; the spin inertia is 0.5 * mass * radius^2
  float radius = 0.5f;                 // m
  float wheelDampingRate = 0.25f;      // N*m*s/rad against the spin
  float suspensionDistance = 0.3f;     // m of travel
  float forceAppPointDistance = 0.0f;  // m above the contact where tyre forces act
  Vec3 center{0.0f};  // top of the travel, object axes: the wheel hangs up to suspensionDistance below
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // --- inputs, read every step ----------------------------------------------------
  float motorTorque = 0.0f;  // N*m, positive drives forward
  float brakeTorque = 0.0f;  // N*m, >= 0, slows the spin to zero and holds it
  float steerAngle = 0.0f;   // degrees about the object's up axis

  // --- state ------------------------------------------------------------------------
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  // The share of the body's mass this wheel carries, kg.
  float sprungMass() const;
  Rigidbody* attachedRigidbody() const;
  // False when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where to draw the wheel: centre on the suspension, steered and spun.
  void GetWorldPose(Vec3& position, Quat& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  struct Contact;
  struct TyreForce;
  struct SlipSolve;
  struct Solve;

  // The world's wheels for one step, in their order: each wheel's forces
  // are what it alone would give, and reach the bodies in the same order.
  // `solving` is the caller's scratch list.
  static void StepAll(const std::vector<WheelCollider*>& wheels, std::vector<WheelCollider*>& solving,
                      float dt);
  // Probe and load; false when the wheel only spins (in the air, kinematic).
  bool BeginStep(float dt);
  void SubStep(Solve& solve);
  void FinishStep(float dt);
  bool Probe(Rigidbody& body, Contact& c);
  float SuspensionForce(const Contact& c, float dt) const;
  void BeginTyre(Solve& solve, float dt) const;
  float RollingResistance(const Contact& c, float load, float forwardForce, float m, float dt) const;
  float ForwardForce(const SlipSolve& s, float vf, float denom, float drive, float& slip) const;
  float SideCoefficient(float slip) const;
  float SidewaysForce(const SlipSolve& s, float vs, float denom, float& slip) const;
  void SpinFree(float dt);
  float BrakeStop(float h, float inertia) const;
  void ApplyBrake(float stop);
  float SpinInertia() const;

  PhysicsWorld* world_ = nullptr;
  mutable Ref<Rigidbody> body_;
  float omega_ = 0.0f;      // spin, rad/s
  float spinAngle_ = 0.0f;  // rad, for the drawn wheel
  bool grounded_ = false;
  float hitDistance_ = 0.0f;  // along the cast from the centre, m
  WheelHit hit_;
  std::unique_ptr<Solve> solve_;  // the step's working state
};

}  // namespace moto
