// The character joint on Bullet's cone-twist constraint, and its projection.
#include "platform/physics/CharacterJoint.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace moto {

namespace {
// Bullet treats spans near zero as locked axes; keep a sliver of freedom.
constexpr float kMinSpanDeg = 0.5f;

// Joint axes as a basis: x the twist axis, z the swing axis, y = z x x.
btMatrix3x3 JointBasis(const Vec3& twist, const Vec3& swing) {
  Vec3 x = glm::normalize(glm::length(twist) > 1e-6f ? twist : kRight);
  Vec3 z = swing - x * glm::dot(swing, x);
  if (glm::length(z) < 1e-6f) z = glm::cross(x, std::abs(x.y) < 0.9f ? kUp : kRight);
  z = glm::normalize(z);
  const Vec3 y = glm::cross(z, x);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
  if (world_) world_->Remove(*this);
}

void CharacterJoint::OnEnable() {
  world_ = &PhysicsWorld::Of(engine());
  world_->Add(*this);
}

void CharacterJoint::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

void CharacterJoint::Refresh() {
  anchored_ = false;
  if (PhysicsWorld* w = world_) {
    w->Remove(*this);
    w->Add(*this);
  }
}

CharacterJoint::Built CharacterJoint::Current() const {
  return Built{connectedBody.get(),
               anchor,
               axis,
               swingAxis,
               lowTwistLimit.limit,
               highTwistLimit.limit,
               swing1Limit.limit,
               swing2Limit.limit,
               enableCollision};
}

bool CharacterJoint::SettingsChanged() const {
  const Built c = Current();
  return c.connected != built_.connected || c.anchor != built_.anchor || c.axis != built_.axis ||
         c.swingAxis != built_.swingAxis || c.low != built_.low || c.high != built_.high ||
         c.swing1 != built_.swing1 || c.swing2 != built_.swing2 ||
         c.enableCollision != built_.enableCollision;
}

void CharacterJoint::Unlink() {
  if (constraint_ && world_) world_->bullet().removeConstraint(constraint_.get());
  constraint_.reset();
}

// The joint frame sits at the anchor with the configured axes; the connected
// side gets the same frame where it is now, so the joint starts unstrained.
// The twist range [low, high] is centred by turning A's frame back by its
// middle, so Bullet's symmetric span covers it.
void CharacterJoint::Link(PhysicsWorld& world) {
  built_ = Current();
  body_ = GetComponent<Rigidbody>();
  if (!body_ || body_->world_ != &world || !body_->built()) return;
  connected_ = connectedBody.get();
  if (connected_ && (connected_->world_ != &world || !connected_->built())) return;
  const Vec3 anchorWorld = transform().TransformPoint(anchor);
  if (!anchored_) {
    connectedAnchor_ = connected_ ? connected_->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    anchored_ = true;
  }
  const btTransform aWorld = body_->body_->getWorldTransform();
  const btMatrix3x3 axes = JointBasis(axis, swingAxis);
  const float low = std::min(lowTwistLimit.limit, highTwistLimit.limit);
  const float high = std::max(lowTwistLimit.limit, highTwistLimit.limit);
  btTransform frameA(axes, ToBt(anchor - body_->centerOfMass_));
  const btTransform jointWorld = aWorld * frameA;
  btRigidBody& bodyB = connected_ ? *connected_->body_ : btTypedConstraint::getFixedBody();
  btTransform frameB = bodyB.getWorldTransform().inverse() * jointWorld;
  frameB.setOrigin(connected_ ? ToBt(connectedAnchor_ - connected_->centerOfMass_) : ToBt(connectedAnchor_));
  frameA.setBasis(frameA.getBasis() *
                  btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high) * kDeg2Rad)));
  constraint_ = std::make_unique<btConeTwistConstraint>(*body_->body_, bodyB, frameA, frameB);
  constraint_->setLimit(std::max(swing1Limit.limit, kMinSpanDeg) * kDeg2Rad,
                        std::max(swing2Limit.limit, kMinSpanDeg) * kDeg2Rad,
                        std::max(0.5f * (high - low), kMinSpanDeg) * kDeg2Rad);
  world.bullet().addConstraint(constraint_.get(), !enableCollision);
}

Vec3 CharacterJoint::ConnectedAnchorWorld() const {
  return connected_ ? connected_->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
}

float CharacterJoint::AnchorError() const {
  if (!constraint_) return 0.0f;
  const btVector3 a = constraint_->getRigidBodyA().getWorldTransform() * constraint_->getAFrame().getOrigin();
  const btVector3 b = constraint_->getRigidBodyB().getWorldTransform() * constraint_->getBFrame().getOrigin();
  return (b - a).length();
}

// Moves this body back onto the anchor when the solver let it drift
// further than projectionDistance (a hard hit on a ragdoll limb).
void CharacterJoint::Project() {
  if (!enableProjection || !constraint_ || !body_ || body_->isKinematic()) return;
  btRigidBody& a = *body_->body_;
  const btVector3 anchorA = a.getWorldTransform() * constraint_->getAFrame().getOrigin();
  const btVector3 anchorB =
      constraint_->getRigidBodyB().getWorldTransform() * constraint_->getBFrame().getOrigin();
  const btVector3 drift = anchorB - anchorA;
  if (drift.length() <= projectionDistance) return;
  btTransform t = a.getWorldTransform();
  t.setOrigin(t.getOrigin() + drift);
  const btVector3 v = a.getLinearVelocity(), w = a.getAngularVelocity();
  a.setCenterOfMassTransform(t);
  // The drift's speed goes too: what is left moves with the anchor.
  const btVector3 vb = constraint_->getRigidBodyB().getVelocityInLocalPoint(
      anchorB - constraint_->getRigidBodyB().getWorldTransform().getOrigin());
  a.setLinearVelocity(vb + (v - vb) * 0.5f);
  a.setAngularVelocity(w);
}

}  // namespace moto
