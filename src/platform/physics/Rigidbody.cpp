// The rigid body: its Bullet body and compound shape, mass properties with an
// explicit centre of mass and inertia, forces, and the pose hand-over between
// Bullet and the object's Transform.
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObjectInfo.h"
#include "platform/physics/PhysicsWorld.h"

namespace moto {

namespace {
// Friction of every contact (no materials yet); no bounce.
constexpr float kFriction = 0.6f;

// One NaN or infinite component fails the whole vector. The setters and force calls drop such
// input, because a NaN in a velocity or pose would spread through the solver.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet gives a kinematic body the velocity of its move since the last
// step, and a joint passes it on to the body at its other end. A move
// further than anything rides in one step (2 m is 100 m/s at 50 Hz) or a
// turn of more than 45 degrees is a teleport (a respawn, a bike put on the
// grid) and must not fling what hangs on the body at thousands of m/s.
constexpr float kTeleportDistance = 2.0f;         // m in one step
constexpr float kTeleportCosHalfTurn = 0.92388f;  // cos(45 deg / 2)

bool IsTeleport(const btTransform& from, const btTransform& to) {
  // The squared move is compared with the squared limit: 3 m gives 9 > 4 and counts as a teleport,
  // 1.5 m gives 2.25 and does not.
  if ((to.getOrigin() - from.getOrigin()).length2() > kTeleportDistance * kTeleportDistance) return true;
  // The dot of two unit quaternions is the cosine of half the angle between them. A 60 degree turn
  // gives cos 30 = 0.866, below the limit; a 30 degree turn gives 0.966. The absolute value is
  // needed because q and -q are the same rotation.
  return std::fabs(from.getRotation().dot(to.getRotation())) < kTeleportCosHalfTurn;
}
}  // namespace

// Constructor and destructor are defined here, where the Bullet types are complete; the header
// only forward-declares them, and the unique_ptr members need the full types.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

// --- building ---------------------------------------------------------------------

void Rigidbody::Build() {
  empty_ = std::make_unique<btEmptyShape>();
  compound_ = std::make_unique<btCompoundShape>(false);
  // No motion state is passed, so poses cross by hand through SetBulletPoseFromTransform and
  // WriteTransformFromBullet.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), ToBt(inertia_));
  info.m_friction = kFriction;
  info.m_rollingFriction = 0;
  info.m_restitution = 0;
  body_ = std::make_unique<btRigidBody>(info);
  // Damping is ours (the drag rule); no gyroscopic terms; never asleep.
  body_->setDamping(0, 0);
  body_->setFlags(0);
  body_->setSleepingThresholds(0, 0);
  body_->setActivationState(DISABLE_DEACTIVATION);
  PhysicsObjectInfo::Tag(*body_, *this);
  SetBulletPoseFromTransform(false);
  // Both poses start equal, so interpolation before the second step doesn't blend in from the
  // origin.
  previousPosition_ = lastPosition_;
  previousRotation_ = lastRotation_;
}

// The child shapes belong to the colliders, so they are unhooked here and not deleted. Taking them
// from the end keeps the remaining indices unchanged. Needs Build to have run.
void Rigidbody::DetachShapes() {
  while (compound_->getNumChildShapes() > 0)
    compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  body_->setCollisionShape(empty_.get());
  shapeColliders_.clear();
}

// Rebuilds the compound in a fixed order: child poses in object axes, then mass properties from
// them, then the children placed about the centre of mass. The argument must not be
// shapeColliders_ itself, since DetachShapes empties that first.
void Rigidbody::RebuildShape(const std::vector<Collider*>& colliders) {
  DetachShapes();
  shapeColliders_ = colliders;
  childOffsets_.clear();
  childRotations_.clear();
  const Transform& self = transform();
  const Quat inv = glm::inverse(self.rotation());
  for (Collider* c : colliders) {
    const Transform& t = c->transform();
    // The offset takes the collider's scale, then its rotation. With no rotation, a collider at y
    // = 1 with scale 2 and offset y = 0.5 has its shape at y = 2; for a body at y = 1 the child
    // offset is then 1. The body's own scale is not divided out, so offsets stay in world units.
    const Vec3 origin = t.position() + t.rotation() * (c->ShapeOffset() * t.lossyScale());
    childOffsets_.push_back(inv * (origin - self.position()));
    childRotations_.push_back(inv * t.rotation());
  }
  Vec3 com, inertia;
  ComputeAutomaticMassProperties(com, inertia);
  // Values set explicitly survive a rebuild; the computed ones replace the rest.
  if (!centerOfMassSet_) centerOfMass_ = com;
  if (!inertiaSet_) inertia_ = inertia;
  // Bullet turns a body about its shape's origin, so that origin has to be the centre of mass. A
  // child at y = 1 with the centre at y = 0.4 goes in at y = 0.6.
  for (std::size_t i = 0; i < colliders.size(); ++i)
    compound_->addChildShape(btTransform(ToBt(childRotations_[i]), ToBt(childOffsets_[i] - centerOfMass_)),
                             colliders[i]->shape_.get());
  if (!colliders.empty()) body_->setCollisionShape(compound_.get());
  ApplyMassProperties();
  // The centre of mass may have moved, so the Bullet pose is derived again from the Transform; a
  // dynamic body keeps its velocity.
  SetBulletPoseFromTransform(true);
  if (collisionDetectionMode == CollisionDetectionMode::Continuous) {
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // The thinnest side decides what the body could tunnel through. Bounds of 2 x 1 x 0.5 give a
    // motion threshold of 0.25 and a swept sphere of radius 0.2, which fits inside the body.
    const btScalar extent = btMin(size.x(), btMin(size.y(), size.z()));
    body_->setCcdMotionThreshold(extent * 0.5f);
    body_->setCcdSweptSphereRadius(extent * 0.4f);
  } else {
    // A threshold of zero turns Bullet's continuous detection off.
    body_->setCcdMotionThreshold(0);
  }
}

// Volume-weighted centroid of the shapes, and their inertia about it (each
// shape's own inertia turned into the object's axes, then shifted by the
// parallel-axis rule); diagonal in the object's axes.
void Rigidbody::ComputeAutomaticMassProperties(Vec3& com, Vec3& inertia) const {
  // These defaults stand when there are no colliders: centre at the object's origin, unit inertia.
  com = Vec3(0.0f);
  inertia = Vec3(1.0f);
  float volume = 0.0f;
  std::vector<float> volumes;
  for (Collider* c : shapeColliders_) {
    // The floor keeps the total above zero when shapes have no volume, so the divisions below
    // hold.
    volumes.push_back(std::max(c->Volume(c->transform().lossyScale()), 1e-9f));
    volume += volumes.back();
  }
  if (volume <= 0.0f) return;
  // Volumes 1 and 3 at y = 0 and y = 2 give a centre at y = 1.5.
  for (std::size_t i = 0; i < volumes.size(); ++i) com += childOffsets_[i] * (volumes[i] / volume);
  // An explicit centre replaces the centroid here, so the inertia is about the point the body
  // really turns around.
  const Vec3 c = centerOfMassSet_ ? centerOfMass_ : com;
  inertia = Vec3(0.0f);
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const float m = mass_ * volumes[i] / volume;
    btVector3 local;
    shapeColliders_[i]->shape_->calculateLocalInertia(m, local);
    const glm::mat3 R = glm::mat3_cast(childRotations_[i]);
    // Takes the diagonal of R * I * transpose(R); glm indexes column first, so R[k][a] is row a of
    // column k. A quarter turn about z swaps the x and y inertia. Off-diagonal terms are dropped.
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 3; ++k) inertia[a] += R[k][a] * R[k][a] * local[k];
    const Vec3 d = childOffsets_[i] - c;
    const float d2 = glm::dot(d, d);
    // A 2 kg share that sits 3 m away along y adds 18 about x and z, and nothing about y.
    inertia += m * (Vec3(d2) - d * d);
  }
}

void Rigidbody::ApplyMassProperties() {
  if (!body_) return;
  int flags = body_->getCollisionFlags();
  if (kinematic_) {
    // Zero mass makes Bullet mark the body static. The flags are therefore read after this call,
    // and the static bit is swapped for the kinematic one.
    body_->setMassProps(0, btVector3(0, 0, 0));
    flags = (body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    body_->setMassProps(mass_, ToBt(inertia_));
    flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  body_->setCollisionFlags(flags);
  // setMassProps changes the local inertia; this refreshes the world-space inverse that torques
  // and EffectiveMassAt use.
  body_->updateInertiaTensor();
}

// --- mass properties ----------------------------------------------------------------

void Rigidbody::SetMass(float kg) {
  // Written as !(kg > 0) so that NaN is refused too.
  if (!(kg > 0.0f) || !std::isfinite(kg)) {
    Log::Warning(Str("physics: mass must be positive, got ", kg, " on \"", gameObject().name(), "\""));
    return;
  }
  // Computed inertia is proportional to mass, so going from 2 to 3 kg scales it by 1.5 without a
  // rebuild. This must run while mass_ still holds the old value.
  if (!inertiaSet_) inertia_ *= kg / mass_;
  mass_ = kg;
  ApplyMassProperties();
}

Vec3 Rigidbody::centerOfMass() const {
  if (world_) world_->EnsureSynced();
  return centerOfMass_;
}

Vec3 Rigidbody::inertiaTensor() const {
  if (world_) world_->EnsureSynced();
  return inertia_;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (!Finite(local)) return;
  // Syncing first makes the old centre the one the compound's children are placed about.
  if (world_) world_->EnsureSynced();
  // Set even if the value is unchanged, so a later rebuild won't replace it with the centroid.
  centerOfMassSet_ = true;
  if (local == centerOfMass_) return;
  const Vec3 old = centerOfMass_;
  centerOfMass_ = local;
  if (body_ && !shapeColliders_.empty()) ApplyCenterOfMassShift(old);
}

void Rigidbody::ResetCenterOfMass() {
  // The old centre stays in use until RebuildShape computes a new one.
  centerOfMassSet_ = false;
  if (world_) world_->MarkDirty();
}

// The shapes move by -delta about the centre and the centre by +delta in the
// world, so the object stays put; the new centre moves with the old one's
// velocity plus w x offset.
void Rigidbody::ApplyCenterOfMassShift(const Vec3& oldCom) {
  const int n = compound_->getNumChildShapes();
  for (int i = 0; i < n; ++i) {
    btTransform t = compound_->getChildTransform(i);
    t.setOrigin(ToBt(childOffsets_[i] - centerOfMass_));
    // The compound's bounds are recalculated once, with the last child.
    compound_->updateChildTransform(i, t, i == n - 1);
  }
  const btVector3 shift = body_->getWorldTransform().getBasis() * ToBt(centerOfMass_ - oldCom);
  btTransform w = body_->getWorldTransform();
  w.setOrigin(w.getOrigin() + shift);
  body_->setWorldTransform(w);
  // The interpolation pose shifts as well; otherwise Bullet would read the shift as motion of a
  // kinematic body and give it a velocity.
  btTransform iw = body_->getInterpolationWorldTransform();
  iw.setOrigin(iw.getOrigin() + shift);
  body_->setInterpolationWorldTransform(iw);
  if (!kinematic_)
    body_->setLinearVelocity(body_->getLinearVelocity() + body_->getAngularVelocity().cross(shift));
  if (!inertiaSet_) {
    Vec3 com;
    // centerOfMassSet_ is already true here, so the inertia is taken about the new centre and the
    // centroid in com is discarded.
    ComputeAutomaticMassProperties(com, inertia_);
    ApplyMassProperties();
  }
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (body_) return ToVec(body_->getWorldTransform().getOrigin());
  return transform().TransformPoint(centerOfMass_);
}

void Rigidbody::SetInertiaTensor(const Vec3& diagonal) {
  // The finite test is needed beside the comparisons, since NaN <= 0 is false.
  if (!Finite(diagonal) || diagonal.x <= 0 || diagonal.y <= 0 || diagonal.z <= 0) {
    Log::Warning(Str("physics: inertia tensor must be positive on \"", gameObject().name(), "\""));
    return;
  }
  if (world_) world_->EnsureSynced();
  inertiaSet_ = true;
  inertia_ = diagonal;
  ApplyMassProperties();
}

void Rigidbody::ResetInertiaTensor() {
  inertiaSet_ = false;
  if (world_) world_->MarkDirty();
}

// --- motion ---------------------------------------------------------------------------

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // A body let go starts from rest: a kinematic body's velocity only came
  // from how its Transform was moved.
  if (!kinematic && body_) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  ApplyMassProperties();
  if (world_) world_->MarkDirty();
}

Vec3 Rigidbody::velocity() const { return body_ ? ToVec(body_->getLinearVelocity()) : Vec3(0.0f); }
Vec3 Rigidbody::angularVelocity() const { return body_ ? ToVec(body_->getAngularVelocity()) : Vec3(0.0f); }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!Finite(v)) return;
  if (world_) world_->EnsureSynced();
  if (body_) body_->setLinearVelocity(ToBt(v));
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!Finite(w)) return;
  if (world_) world_->EnsureSynced();
  if (body_) body_->setAngularVelocity(ToBt(w));
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!body_) return Vec3(0.0f);
  // Adds w x r to the centre's velocity, with r measured from the centre of mass: w = (0, 0, 2)
  // and r = (1, 0, 0) add (0, 2, 0).
  return ToVec(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getWorldTransform().getOrigin()));
}

// World torque needed for an angular acceleration v: turn v into body axes, scale by the diagonal
// inertia, turn it back. The caller must have checked body_.
Vec3 Rigidbody::WorldInertiaTimes(const Vec3& v) const {
  const btMatrix3x3& R = body_->getWorldTransform().getBasis();
  // In Bullet, vector * matrix multiplies by the transpose, which is the inverse rotation.
  const btVector3 local = ToBt(v) * R;
  return ToVec(R * btVector3(local.x() * inertia_.x, local.y() * inertia_.y, local.z() * inertia_.z));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // The sync precedes the checks so that changes still waiting to reach Bullet are in before the
  // force is.
  if (world_) world_->EnsureSynced();
  if (!body_ || kinematic_ || !Finite(force)) return;
  // Forces add up until the next Bullet step, while impulses change the velocity at once. The two
  // mass-independent modes multiply by mass to cancel Bullet's division: 5 m/s^2 on 200 kg becomes
  // 1000 N.
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(ToBt(force * mass_));
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (world_) world_->EnsureSynced();
  if (!body_ || kinematic_ || !Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      body_->applyTorque(ToBt(WorldInertiaTimes(torque)));
      // The angular counterpart of multiplying by mass: the inertia tensor differs by axis, so the
      // scaling has to follow the body's rotation.
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body_->applyTorqueImpulse(ToBt(WorldInertiaTimes(torque)));
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (world_) world_->EnsureSynced();
  if (!body_ || kinematic_ || !Finite(force) || !Finite(worldPoint)) return;
  // The lever arm runs from the centre of mass, so a push whose line misses the centre also turns
  // the body.
  const btVector3 rel = ToBt(worldPoint) - body_->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(ToBt(force), rel);
      break;
    case ForceMode::Acceleration:
      // Scaling by mass fixes the linear acceleration alone; the turning still depends on the
      // inertia.
      body_->applyForce(ToBt(force * mass_), rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(ToBt(force), rel);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(ToBt(force * mass_), rel);
      break;
  }
}

// 1 / (1/m + (r x d) . I^-1 (r x d)): the mass a push along d at the point feels.
float Rigidbody::EffectiveMassAt(const Vec3& worldPoint, const Vec3& direction) const {
  // 1e9 stands for a body that a push can't move. The direction must have unit length for the
  // formula to hold.
  if (!body_ || kinematic_) return 1e9f;
  const btVector3 r = ToBt(worldPoint) - body_->getWorldTransform().getOrigin();
  const btVector3 rd = r.cross(ToBt(direction));
  // For 2 kg, a push through the centre gives k = 0.5 and a result of 2. At right angles to a 1 m
  // arm with inertia 1, k = 1.5 and the result is about 0.67.
  const btScalar k = body_->getInvMass() + rd.dot(body_->getInvInertiaTensorWorld() * rd);
  return k > 0 ? 1.0f / k : 1e9f;
}

// --- poses ------------------------------------------------------------------------------

void Rigidbody::SetBulletPoseFromTransform(bool keepVelocity) {
  const Vec3 p = transform().position();
  const Quat q = transform().rotation();
  // Bullet's pose is that of the centre of mass, the Transform's that of the object's origin;
  // WriteTransformFromBullet undoes this offset.
  const btTransform w = ToBt(p + q * centerOfMass_, q);
  // A kinematic body's velocity is worked out by Bullet from its last pose.
  if (kinematic_) {
    // Moving the last pose along with the new one leaves no difference for Bullet to turn into
    // velocity.
    if (IsTeleport(body_->getInterpolationWorldTransform(), w)) body_->setInterpolationWorldTransform(w);
    body_->setWorldTransform(w);
  } else {
    body_->setCenterOfMassTransform(w);
    if (!keepVelocity) {
      body_->setLinearVelocity(btVector3(0, 0, 0));
      body_->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  lastPosition_ = p;
  lastRotation_ = q;
}

void Rigidbody::WriteTransformFromBullet() {
  const btTransform& w = body_->getWorldTransform();
  // Normalised so that rounding in the rotation doesn't build up in the Transform.
  const Quat q = glm::normalize(ToQuat(w.getRotation()));
  const Vec3 p = ToVec(w.getOrigin()) - q * centerOfMass_;
  transform().SetPositionAndRotation(p, q);
  // Read back from the Transform instead of copied from p and q, so the record matches what the
  // Transform reports even if it rounds.
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

void Rigidbody::GetInterpolatedPose(Vec3& position, Quat& rotation) const {
  if (interpolation == RigidbodyInterpolation::None || !world_ || kinematic_) {
    position = transform().position();
    rotation = transform().rotation();
    return;
  }
  // Alpha 0 draws the earlier pose and 1 the latest, so drawing trails the simulation by up to a
  // step. Between x = 1.0 and 1.2, alpha 0.25 gives 1.05.
  const float a = world_->interpolationAlpha();
  position = glm::mix(previousPosition_, lastPosition_, a);
  rotation = glm::slerp(previousRotation_, lastRotation_, a);
}

}  // namespace moto
