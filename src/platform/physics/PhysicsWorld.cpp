// The physics world's step, its sync of components into Bullet, the layer
// matrix and pair rules, queries and trigger reports.
//
// Sections: creation | sync | the step | poses | triggers | queries | hash
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObjectInfo.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace moto {

// Which broadphase pairs may touch (consulted when a pair first overlaps; a
// change of layer, trigger or kinematic flag relinks the world).
struct PhysicsPairFilter final : btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsObjectInfo a = PhysicsObjectInfo::Of(static_cast<btCollisionObject*>(p0->m_clientObject));
    const PhysicsObjectInfo b = PhysicsObjectInfo::Of(static_cast<btCollisionObject*>(p1->m_clientObject));
    // An untagged object, or a body with no colliders, is not valid and pairs with nothing.
    if (!a.valid || !b.valid) return false;
    // A body's own colliders never touch each other.
    if (a.body && a.body == b.body) return false;
    if (!world->LayersCollide(a.layer, b.layer)) return false;
    // A trigger pair needs a body on at least one side, and a kinematic one will do. Two triggers
    // that both stand still in the world are never paired.
    if (a.trigger || b.trigger) return a.body || b.body;
    // Solid pairs need a dynamic body, so kinematic against kinematic or against scenery makes no
    // contacts.
    return a.dynamic || b.dynamic;
  }
};

// --- creation -------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  // The world is made on first use, so whichever component or query asks first creates it.
  if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return engine.AddSystem<PhysicsWorld>(kSystemOrder, engine);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  // Each row holds one bit per layer; with all bits set, every pair of layers collides until told
  // otherwise.
  layerMasks_.fill(kAllLayers);
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // Bullet keeps plain pointers to these four parts, so they are made first and must outlive the
  // world.
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  // Gravity is applied per body as a force (useGravity), so Bullet's is zero.
  world_->setGravity(btVector3(0, 0, 0));
  // With this off, Bullet renews the boxes of active objects only. A sleeping static collider that
  // moves must have its box renewed by hand, as ReadPosesIn does.
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<PhysicsPairFilter>();
  filter_->world = this;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive nothing here (systems are freed after objects), but a
  // world torn down early must leave them unlinked.
  Unlink();
  // A component destroyed after the world tests this pointer before calling Remove, so it must not
  // be left pointing here.
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
  for (Collider* c : colliders_) c->world_ = nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning(Str("physics: layer out of range 0-31: ", a, ", ", b));
    return;
  }
  // Both rows are written to keep the matrix symmetric, so LayersCollide may be asked in either
  // order. Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  layerMasks_[a] = ignore ? (layerMasks_[a] & ~bitB) : (layerMasks_[a] | bitB);
  layerMasks_[b] = ignore ? (layerMasks_[b] & ~bitA) : (layerMasks_[b] | bitA);
  MarkDirty();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // The range check also keeps the shift below 32 bits, past which it is undefined. A layer out of
  // range collides with nothing, so GetIgnoreLayerCollision reports it as ignored.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerMasks_[a] >> b) & 1u;
}

// --- registration -----------------------------------------------------------------

namespace {
// Keeps the order of the items left. Linking and StateHash walk these lists in order, so swapping
// the last item into the gap would change results.
template <class T>
void EraseFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// Unlink comes first, while the lists still match what Bullet holds. The new link waits for the
// next Sync, so adding many components in a row costs one link. The flag is set here as well
// because Unlink returns early when nothing is linked.
void PhysicsWorld::Add(Rigidbody& body) {
  Unlink();
  bodies_.push_back(&body);
  body.world_ = this;
  dirty_ = true;
}

// Unlink walks bodies_, so it must run before the body leaves the list, or Bullet would keep a
// pointer to it. Its colliders lose their owner at once and find the next one up their parents, if
// there is one, when the world links again.
void PhysicsWorld::Remove(Rigidbody& body) {
  Unlink();
  EraseFrom(bodies_, &body);
  body.world_ = nullptr;
  for (Collider* c : colliders_)
    if (c->body_ == &body) c->body_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::Add(Collider& collider) {
  Unlink();
  colliders_.push_back(&collider);
  collider.world_ = this;
  dirty_ = true;
}

// The same order as for a body: out of Bullet first, then off the list, after which the shape and
// object may be freed.
void PhysicsWorld::Remove(Collider& collider) {
  Unlink();
  EraseFrom(colliders_, &collider);
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  dirty_ = true;
}

// Wheels have a list of their own, and adding or removing one neither unlinks the world nor marks
// it dirty.
void PhysicsWorld::Add(WheelCollider& wheel) { wheels_.push_back(&wheel); }
void PhysicsWorld::Remove(WheelCollider& wheel) { EraseFrom(wheels_, &wheel); }

void PhysicsWorld::Add(CharacterJoint& joint) {
  Unlink();
  joints_.push_back(&joint);
  dirty_ = true;
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
  Unlink();
  EraseFrom(joints_, &joint);
  dirty_ = true;
}

int PhysicsWorld::WheelCount(const Rigidbody& body) const { return body.wheelCount_; }

// Counted afresh from zero before the wheels are stepped, so WheelCount gives the figure of the
// latest step. Wheels whose body is not in this world are left out.
void PhysicsWorld::CountWheels() {
  for (Rigidbody* b : bodies_) b->wheelCount_ = 0;
  for (WheelCollider* w : wheels_)
    if (Rigidbody* b = w->attachedRigidbody(); b && b->world_ == this) ++b->wheelCount_;
}

// --- sync -------------------------------------------------------------------------

// Fields read only when linked, changed since by game code.
void PhysicsWorld::DetectChanges() {
  // Game code can change these without telling the world, so each step compares them with the
  // copies taken by Link.
  for (const Collider* c : colliders_)
    if (c->gameObject().layer() != c->linkedLayer_ || c->isTrigger != c->linkedTrigger_) dirty_ = true;
  for (const Rigidbody* b : bodies_)
    if (b->gameObject().layer() != b->linkedLayer_ || b->collisionDetectionMode != b->linkedMode_)
      dirty_ = true;
  for (CharacterJoint* j : joints_)
    if (j->SettingsChanged()) {
      // Makes the joint take its anchor anew from where the bodies are now. A relink for some
      // other reason leaves the flag alone, so it does not move the anchors of joints whose
      // settings stayed the same.
      j->anchored_ = false;
      dirty_ = true;
    }
}

// Const so that queries can call it: they too must see components added or removed since the last
// step. The cast changes only how Bullet mirrors the components.
void PhysicsWorld::Sync() const {
  if (dirty_) const_cast<PhysicsWorld*>(this)->SyncNow();
}

// The flag is cleared last because Unlink sets it.
void PhysicsWorld::SyncNow() {
  Unlink();
  Link();
  dirty_ = false;
}

// Takes everything out of Bullet; after this shapes and objects may be freed.
void PhysicsWorld::Unlink() {
  if (!linked_) return;
  // Joints go before bodies, since a Bullet constraint refers to the bodies it ties together.
  for (CharacterJoint* j : joints_) j->Unlink();
  for (Rigidbody* b : bodies_)
    if (b->built()) {
      world_->removeRigidBody(b->body_.get());
      b->DetachShapes();
    }
  // Only an object now in the world has a broadphase handle. The objects are kept after removal,
  // and Link uses them again.
  for (Collider* c : colliders_)
    if (c->object_ && c->object_->getBroadphaseHandle()) world_->removeCollisionObject(c->object_.get());
  linked_ = false;
  // Leaves the world due for a link, so the next Sync puts everything back.
  dirty_ = true;
}

void PhysicsWorld::ResolveColliderOwners() {
  for (Collider* c : colliders_) {
    c->body_ = nullptr;
    // The search starts at the collider's own object and goes up, so the nearest body wins. A body
    // not registered here, such as a disabled one, is passed over and one further up may take the
    // collider.
    for (Transform* t = &c->transform(); t; t = t->parent()) {
      Rigidbody* b = t->gameObject().GetComponent<Rigidbody>();
      if (b && b->world_ == this) {
        c->body_ = b;
        break;
      }
    }
    // Shapes survive a relink and are made again only when marked dirty. The scale is read here
    // alone, so a later change of scale needs Refresh(). A collider that got no shape is asked
    // again at each link.
    if (c->shapeDirty_ || !c->shape_) {
      c->shape_ = c->CreateShape(c->transform().lossyScale());
      c->shapeDirty_ = false;
    }
  }
}

void PhysicsWorld::Link() {
  ResolveColliderOwners();
  bodiesByDepth_.clear();
  for (Rigidbody* b : bodies_) {
    if (!b->built()) b->Build();
    std::vector<Collider*> own;
    // Triggers stay out of the compound, where they would push; they get objects of their own
    // below. The order of this list is the order of registration.
    for (Collider* c : colliders_)
      if (c->body_ == b && !c->isTrigger && c->shape_) own.push_back(c);
    b->RebuildShape(own);
    // Depth is the number of parents above: 0 for a root object, 2 for a grandchild.
    b->depth_ = 0;
    for (Transform* t = b->transform().parent(); t; t = t->parent()) ++b->depth_;
    bodiesByDepth_.push_back(b);
    b->linkedLayer_ = b->gameObject().layer();
    b->linkedMode_ = b->collisionDetectionMode;
    world_->addRigidBody(b->body_.get());
  }
  // Parents come before children, because moving a parent's Transform carries its children along.
  // The stable sort leaves bodies of equal depth in registration order, so runs with the same
  // set-up treat them alike.
  std::stable_sort(bodiesByDepth_.begin(), bodiesByDepth_.end(),
                   [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
  for (Collider* c : colliders_) {
    c->linkedLayer_ = c->gameObject().layer();
    c->linkedTrigger_ = c->isTrigger;
    // A solid collider on a body is already part of that body's compound. A second object for it
    // would be hit twice.
    if (!c->shape_ || (c->body_ && !c->isTrigger)) continue;
    if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c->object_;
    o.setCollisionShape(c->shape_.get());
    // A trigger riding on a body is kinematic to Bullet: ReadPosesIn moves it after its Transform,
    // and no force does.
    int flags = c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // A static solid collider sleeps, as Bullet's static bodies do: the step
    // then leaves its box alone (ReadPosesIn renews it when the object
    // moves), and only an awake partner has its contacts found. Triggers
    // and colliders riding on a body stay awake.
    o.setActivationState(c->body_ || c->isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    PhysicsObjectInfo::Tag(o, *c);
    c->lastChanges_ = c->transform().changeCount();
    c->lastPosition_ = c->transform().position();
    c->lastRotation_ = c->transform().rotation();
    // The offset is scaled, then turned, then added. A center of (0, 1, 0) at scale 2 puts the
    // shape 2 m along the object's own up axis.
    o.setWorldTransform(
        ToBt(c->lastPosition_ + c->lastRotation_ * (c->ShapeOffset() * c->transform().lossyScale()),
             c->lastRotation_));
    // These groups let everything through, so the choice of pairs rests with PhysicsPairFilter
    // alone.
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  // Joints come last, as the bodies they tie must be built and in the world by now.
  for (CharacterJoint* j : joints_) j->Link(*this);
  linked_ = true;
}

// --- the step -----------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  // Runs before Sync, so a change found here is linked within this same step.
  DetectChanges();
  Sync();
  ReadPosesIn();
  CountWheels();
  // Wheels go before drag, which works from the total force on each body and so must come after
  // whatever else is applied.
  WheelCollider::StepAll(wheels_, solvingWheels_, dt);
  ApplyGravityAndDrag(dt);
  // With zero substeps Bullet takes a single step of exactly dt and keeps no leftover time of its
  // own.
  world_->stepSimulation(dt, 0, dt);
  ClampAngularVelocities();
  // Projection moves bodies, so it must come before the poses are written out.
  for (CharacterJoint* j : joints_) j->Project();
  WritePosesOut();
  ++stepCount_;
  // Last, because callbacks may add or remove components, which unlinks the world and changes the
  // lists walked above.
  ReportTriggerEnters();
}

// Drag as a force: Bullet integrates v' = v + F/m dt; the extra force
// -m v' k / (1 + k dt) makes that v' / (1 + k dt), the drag rule, inside the
// same step (before contacts and the position update).
void PhysicsWorld::ApplyGravityAndDrag(float dt) {
  for (Rigidbody* r : bodies_) {
    btRigidBody& b = *r->body_;
    if (r->kinematic_) continue;
    // Multiplying by mass gives each body the same fall whatever its weight. Gravity goes in first
    // so that the drag below sees its share of the speed.
    if (r->useGravity) b.applyCentralForce(ToBt(gravity_ * r->mass_));
    const btVector3 vNext = b.getLinearVelocity() + b.getTotalForce() * b.getInvMass() * dt;
    // For mass 2, drag 0.5, dt 0.02 and a coming speed of 10, the force is -10 * 2 * 0.5 / 1.01,
    // about -9.9 N. Over the step that takes off 0.099 and leaves 9.901, which is 10 / 1.01.
    b.applyCentralForce(-vNext * (r->mass_ * r->drag / (1.0f + r->drag * dt)));
    const btVector3 wNext = b.getAngularVelocity() + b.getInvInertiaTensorWorld() * b.getTotalTorque() * dt;
    const btMatrix3x3& R = b.getWorldTransform().getBasis();
    const btVector3 local = wNext * R;  // R^T w
    const btVector3 I = ToBt(r->inertia_);
    const btVector3 Iw = R * btVector3(local.x() * I.x(), local.y() * I.y(), local.z() * I.z());
    b.applyTorque(-Iw * (r->angularDrag / (1.0f + r->angularDrag * dt)));
  }
}

void PhysicsWorld::ClampAngularVelocities() {
  for (Rigidbody* r : bodies_) {
    if (r->kinematic_) continue;
    btRigidBody& b = *r->body_;
    const btScalar w = b.getAngularVelocity().length();
    // Shortens the spin and keeps its axis. With a limit of 7, (0, 30, 40) of length 50 becomes
    // (0, 4.2, 5.6).
    if (w > r->maxAngularVelocity && w > 0)
      b.setAngularVelocity(b.getAngularVelocity() * (r->maxAngularVelocity / w));
  }
}

// --- poses --------------------------------------------------------------------------

void PhysicsWorld::ReadPosesIn() {
  for (Rigidbody* r : bodiesByDepth_) {
    // Saved before the pose below or the step can replace the last one, so the two poses lie one
    // step apart.
    r->previousPosition_ = r->lastPosition_;
    r->previousRotation_ = r->lastRotation_;
    const Transform& t = r->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // An exact compare is meant: a dynamic body's Transform that differs from the last known pose
    // was moved from outside, and Bullet must follow. An untouched one is left alone, so Bullet's
    // own pose is not rounded through the Transform. Kinematic bodies follow their Transform every
    // step.
    if (r->kinematic_ || p != r->lastPosition_ || q != r->lastRotation_) r->SetBulletPoseFromTransform(true);
  }
  for (Collider* c : colliders_) {
    if (!c->object_ || !c->object_->getBroadphaseHandle()) continue;
    // The hundreds of props that never move are passed over on their count.
    const Transform& t = c->transform();
    if (t.changeCount() == c->lastChanges_) continue;
    c->lastChanges_ = t.changeCount();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // The count can rise with the world pose unchanged, and then there is nothing to renew.
    if (p == c->lastPosition_ && q == c->lastRotation_) continue;
    c->lastPosition_ = p;
    c->lastRotation_ = q;
    c->object_->setWorldTransform(ToBt(p + q * (c->ShapeOffset() * c->transform().lossyScale()), q));
    // The step does not renew the box of a sleeping static object. Without this call the
    // broadphase would go on finding the collider at its old place.
    world_->updateSingleAabb(c->object_.get());
  }
}

// Kinematic bodies are left out because their Transform leads and Bullet follows. Going by depth
// writes each parent first, so a child's world pose is not carried off by a later move of its
// parent.
void PhysicsWorld::WritePosesOut() {
  for (Rigidbody* r : bodiesByDepth_)
    if (!r->kinematic_) r->WriteTransformFromBullet();
}

// How far the frame lies between two fixed steps. With a step of 0.02 s and 0.015 s gone since the
// last one, it gives 0.75. A step of zero or less gives 1 and avoids the division.
float PhysicsWorld::interpolationAlpha() const {
  const Time& t = engine_->time();
  if (t.fixedDeltaTime <= 0.0f) return 1.0f;
  const double a = (t.time - t.fixedTime) / t.fixedDeltaTime;
  return static_cast<float>(std::clamp(a, 0.0, 1.0));
}

// --- triggers -------------------------------------------------------------------------

namespace {
bool Reportable(const Collider* c) { return c && !c->destroyPending() && !c->gameObject().destroyPending(); }
}  // namespace

// Lists the pairs touching now, compares them with the pairs of the step before, and reports those
// that are new. A pair that stays in touch is told once; after parting for a step it is told
// again.
void PhysicsWorld::ReportTriggerEnters() {
  struct Touch {
    std::uint64_t a, b;
    Collider* ca;
    Collider* cb;
  };
  std::vector<Touch> touches;
  const int n = dispatcher_->getNumManifolds();
  for (int m = 0; m < n; ++m) {
    const btPersistentManifold* pm = dispatcher_->getManifoldByIndexInternal(m);
    const PhysicsObjectInfo i0 = PhysicsObjectInfo::Of(pm->getBody0());
    const PhysicsObjectInfo i1 = PhysicsObjectInfo::Of(pm->getBody1());
    if (!i0.trigger && !i1.trigger) continue;
    for (int k = 0; k < pm->getNumContacts(); ++k) {
      const btManifoldPoint& pt = pm->getContactPoint(k);
      // Bullet keeps points for shapes that are near but still apart; a positive distance is a gap
      // and does not count as touching.
      if (pt.getDistance() > 0) continue;
      Collider* c0 = PhysicsObjectInfo::ColliderOf(pm->getBody0(), pt.m_index0);
      Collider* c1 = PhysicsObjectInfo::ColliderOf(pm->getBody1(), pt.m_index1);
      if (!Reportable(c0) || !Reportable(c1)) continue;
      // Lower id first, so a pair looks the same whichever side Bullet names first: (7, 3) and (3,
      // 7) both become (3, 7).
      if (c0->id() > c1->id()) std::swap(c0, c1);
      touches.push_back({c0->id(), c1->id(), c0, c1});
    }
  }
  // Sorting by id makes the order of callbacks independent of Bullet's manifold order and of
  // addresses. It is also what unique below and the binary search in the next step rely on.
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  // A pair may have several contact points or manifolds, and one entry is enough.
  touches.erase(std::unique(touches.begin(), touches.end(),
                            [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                touches.end());
  std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
  now.reserve(touches.size());
  std::vector<Touch> began;
  for (const Touch& t : touches) {
    now.emplace_back(t.a, t.b);
    if (!std::binary_search(triggerContacts_.begin(), triggerContacts_.end(), now.back())) began.push_back(t);
  }
  // Stored before the first callback, so the record of this step is complete whatever the
  // callbacks do.
  triggerContacts_ = std::move(now);
  // Callbacks may destroy or disable colliders: hold handles, check each.
  for (const Touch& t : began) {
    const Ref<Collider> a(t.ca), b(t.cb);
    // Each side hears of the other. SendEnter checks both again, since the first callback may have
    // destroyed either.
    SendEnter(a, b);
    SendEnter(b, a);
  }
}

// To the collider's object and, when the collider sits on a child of its
// body, to the body's object as well.
void PhysicsWorld::SendEnter(const Ref<Collider>& self, const Ref<Collider>& other) {
  if (!self || !other || !Reportable(self.get()) || !Reportable(other.get())) return;
  GameObject& own = self->gameObject();
  // Taken before the first callback, because disabling the collider there clears its link to the
  // body.
  const Ref<Rigidbody> body(self->attachedRigidbody());
  engine_->SendTriggerEnter(own, *other);
  // The objects are compared so that a collider on the body's own object is not told twice.
  if (body && &body->gameObject() != &own && self && other && Reportable(other.get()))
    engine_->SendTriggerEnter(body->gameObject(), *other);
}

// --- queries ---------------------------------------------------------------------------

namespace {
bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// The query rules shared by rays and sweeps: layer mask, triggers, a body
// to ignore; a body's compound child is checked on its own collider.
struct QueryRules {
  std::uint32_t mask = kAllLayers;
  bool triggers = false;
  const Rigidbody* ignore = nullptr;

  // A first sieve on the whole object. The children of a compound may sit on different layers, so
  // a body passes here and each child is judged later by Accepts. The ignored body takes the
  // triggers riding on it out as well.
  bool Broad(const btCollisionObject* o) const {
    const PhysicsObjectInfo i = PhysicsObjectInfo::Of(o);
    if (!i.valid || (ignore && i.body == ignore)) return false;
    if (i.collider) return Accepts(i.collider);
    return true;
  }
  bool Accepts(const Collider* c) const {
    if (!c || (c->isTrigger && !triggers)) return false;
    // Bit n stands for layer n: a mask of 0x100 accepts layer 8 and no other.
    return (mask >> c->gameObject().layer()) & 1u;
  }
};

// Bullet's ray against a convex shape is an iterative cast whose error grows
// with the shape's size (a 2 km ground slab is off by decimetres), so boxes,
// alone or in a body's compound, are hit exactly here by the slab method.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const QueryRules& r)
      : ClosestRayResultCallback(from, to), rules(r) {}

  // Bullet asks this before it tests an object, and boxes are settled on the spot: the hit is
  // recorded here and false keeps Bullet's own cast away. The method is const in Bullet, hence the
  // cast to store the hit. A compound goes on to Bullet only if it has some child that is not a
  // box.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* self = const_cast<RayCallback*>(this);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!rules.Broad(o)) return false;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      self->HitBox(o, static_cast<const btBoxShape&>(*shape), o->getWorldTransform(), -1);
      return false;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    bool others = false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound.getChildShape(i);
      if (child->getShapeType() == BOX_SHAPE_PROXYTYPE)
        self->HitBox(o, static_cast<const btBoxShape&>(*child),
                     o->getWorldTransform() * compound.getChildTransform(i), i);
      else
        others = true;
    }
    return others;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound this index is the child's number. For a triangle mesh it is the triangle's,
    // which does no harm because ColliderOf returns the object's own collider without looking at
    // it.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    // In a mixed compound Bullet tests the boxes too. HitBox has dealt with them, so their results
    // are dropped; returning the current fraction leaves the closest hit as it was.
    if (IsBoxChild(r.m_collisionObject, child)) return m_closestHitFraction;
    Collider* c = PhysicsObjectInfo::ColliderOf(r.m_collisionObject, child);
    if (!rules.Accepts(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }

  static bool IsBoxChild(const btCollisionObject* o, int child) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto& compound = static_cast<const btCompoundShape&>(*s);
    return child >= 0 && child < compound.getNumChildShapes() &&
           compound.getChildShape(child)->getShapeType() == BOX_SHAPE_PROXYTYPE;
  }

  // Slab test in the box's frame; a ray starting inside hits nothing (as
  // Bullet's own convex rays).
  void HitBox(const btCollisionObject* o, const btBoxShape& box, const btTransform& t, int child) {
    Collider* c = PhysicsObjectInfo::ColliderOf(o, child);
    if (!rules.Accepts(c)) return;
    const btVector3 from = t.invXform(m_rayFromWorld);
    // Not made unit length, so the values below are fractions of the whole ray, 0 at its start and
    // 1 at its end, and compare directly with m_closestHitFraction.
    const btVector3 dir = t.getBasis().transpose() * (m_rayToWorld - m_rayFromWorld);
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Leave starts at 1 so that a box beyond the ray's end is missed.
    btScalar enter = -1, leave = 1;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
      // The ray runs along this slab: outside it there can be no hit, inside it the slab sets no
      // limit.
      if (std::fabs(dir[a]) < 1e-12f) {
        if (std::fabs(from[a]) > half[a]) return;
        continue;
      }
      // From -5 with a direction of 10 and a half size of 1, the ray enters at 0.4 and leaves at
      // 0.6. The box is hit if the last entry comes before the first exit.
      btScalar t0 = (-half[a] - from[a]) / dir[a], t1 = (half[a] - from[a]) / dir[a];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        axis = a;
      }
      leave = std::min(leave, t1);
    }
    // A negative entry means the ray starts inside the box or past it. An entry after the exit is
    // a miss, and a hit no nearer than the best so far is dropped.
    if (axis < 0 || enter < 0 || enter > leave || enter >= m_closestHitFraction) return;
    btVector3 n(0, 0, 0);
    // The face entered looks back against the ray, so its normal has the opposite sign to the
    // direction on that axis.
    n[axis] = dir[axis] > 0 ? -1 : 1;
    m_closestHitFraction = enter;
    // hasHit() tests this pointer, so a box hit must set it just as Bullet's own result does.
    m_collisionObject = o;
    m_hitNormalWorld = t.getBasis() * n;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, enter);
    collider = c;
  }

  QueryRules rules;
  Collider* collider = nullptr;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const QueryRules& r)
      : ClosestConvexResultCallback(from, to), rules(r) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return rules.Broad(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  // Sweeps leave boxes to Bullet as well. The collider is stored only when the hit is accepted, so
  // it belongs to the same hit as the base class's point and normal.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = PhysicsObjectInfo::ColliderOf(r.m_hitCollisionObject, child);
    if (!rules.Accepts(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  QueryRules rules;
  Collider* collider = nullptr;
};

void FillHit(RaycastHit* hit, const Vec3& point, const Vec3& normal, float distance, Collider* c) {
  // Callers who only want a yes or no pass null.
  if (!hit) return;
  hit->point = point;
  hit->normal = normal;
  hit->distance = distance;
  hit->collider = c;
  hit->rigidbody = c ? c->attachedRigidbody() : nullptr;
}

bool ValidRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                      std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
  // The squared length must exceed 1e-12, a length of about 1e-6, or normalising would divide by
  // almost nothing. A NaN distance fails the compare, while infinity passes and is cut by
  // QueryLength.
  return finite && glm::dot(direction, direction) > 1e-12f && maxDistance > 0.0f;
}

// Unlimited rays (Infinity) are cut to a length Bullet's broadphase can walk.
float QueryLength(float maxDistance) { return std::min(maxDistance, 1.0e5f); }
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
  if (!ValidRay(origin, direction, maxDistance)) return false;
  // Links what was added or removed since the last step. If nothing is dirty, a collider whose
  // Transform has moved since then is still found at its old place.
  Sync();
  const float length = QueryLength(maxDistance);
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb(from, to, QueryRules{layerMask, HitsTriggers(*this, triggers), nullptr});
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  // The fraction is of the cut length, so 0.0001 of a 100 km ray is a hit at 10 m.
  FillHit(hit, ToVec(cb.m_hitPointWorld), glm::normalize(ToVec(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * length, cb.collider);
  return true;
}

bool PhysicsWorld::CastForBody(const Vec3& origin, const Vec3& direction, float maxDistance,
                               const Rigidbody* self, int layer, RaycastHit* hit) const {
  if (!ValidRay(origin, direction, maxDistance)) return false;
  Sync();
  // The direction is used as it stands, so it must have unit length for the hit distance to be in
  // metres, and maxDistance must be finite.
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
  // Uses the layer's own row of the matrix, so the ray meets only what a collider on that layer
  // would. Triggers are skipped and self is passed over.
  const std::uint32_t mask = (layer >= 0 && layer < 32) ? layerMasks_[layer] : kAllLayers;
  RayCallback cb(from, to, QueryRules{mask, false, self});
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  FillHit(hit, ToVec(cb.m_hitPointWorld), glm::normalize(ToVec(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * maxDistance, cb.collider);
  return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, std::uint32_t layerMask,
                              QueryTriggerInteraction triggers) const {
  // Written as a negation so that a NaN radius is refused too.
  if (!ValidRay(origin, direction, maxDistance) || !(radius > 0.0f)) return false;
  Sync();
  const float length = QueryLength(maxDistance);
  const Vec3 dir = glm::normalize(direction);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  SweepCallback cb(from.getOrigin(), to.getOrigin(),
                   QueryRules{layerMask, HitsTriggers(*this, triggers), nullptr});
  world_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  // The distance is how far the sphere's centre travels before it touches, not how far away the
  // touched point is.
  FillHit(hit, ToVec(cb.m_hitPointWorld), glm::normalize(ToVec(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * length, cb.collider);
  return true;
}

// --- hash --------------------------------------------------------------------------------

namespace {
// Works on the bits of the float, so the smallest difference shows and 0 differs from -0. The
// multiply after each xor makes the order of values matter.
void Mix(std::uint64_t& h, float f) {
  h ^= std::bit_cast<std::uint32_t>(f);
  h *= 1099511628211ull;
}
void Mix(std::uint64_t& h, const btVector3& v) {
  Mix(h, v.x());
  Mix(h, v.y());
  Mix(h, v.z());
}
}  // namespace

// Two runs agree only if their bodies and wheels were registered in the same order and every value
// matches to the bit.
std::uint64_t PhysicsWorld::StateHash() const {
  std::uint64_t h = 14695981039346656037ull;
  for (const Rigidbody* r : bodies_) {
    // A body added since the last link may have no Bullet body yet.
    if (!r->built()) continue;
    const btTransform& t = r->body_->getWorldTransform();
    Mix(h, t.getOrigin());
    const btQuaternion q = t.getRotation();
    Mix(h, btVector3(q.x(), q.y(), q.z()));
    Mix(h, q.w());
    Mix(h, r->body_->getLinearVelocity());
    Mix(h, r->body_->getAngularVelocity());
  }
  for (const WheelCollider* w : wheels_) Mix(h, w->rpm());
  return h;
}

}  // namespace moto
