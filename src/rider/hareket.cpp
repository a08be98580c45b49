// Sections: set-up; the frame update (skip, head, throw-off, re-seat, pose,
// speed and foot classes, lean and slope, feet, body lean, seat); the ground
// probes; the IK goals.
#include "rider/hareket.h"

#include <algorithm>
#include <cmath>

#include "bike/MBike.h"
#include "camera/SmoothCam.h"
#include "common/Interp.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "rider/RiderPostures.h"

namespace moto {

namespace {
float To180(float a) { return a > 180.0f ? a - 360.0f : a; }
// The fall impulse: N*s on the hips per m/s of the bike's last horizontal
// velocity, and straight up.
constexpr float kThrowPerSpeed = 100.0f;
constexpr float kThrowUp = 200.0f;
constexpr float kMaxFootShift = 0.15f;  // m outwards when a foot is down
}  // namespace

// Index = lean class (0, 8, 16, 24, 32) + throttle (0, 1) + slope (0, 2, 4).
// Bits: 0x80 left foot may reach for the ground, 0x40 right foot, 0x10 lean
// to the negative side, 0x08 to the positive side. Positive roll is the bike
// leaning left, so a positive lean follows it into a left turn.
std::vector<int> hareket::DefaultDurum() {
  std::vector<int> table(38, 0);
  for (int i = 0; i < 38; ++i) {
    const int lean = i & ~7, slope = i & 6;
    const bool flat = slope == 0;
    if (lean == 8) table[i] = 0x08;
    if (lean == 16) table[i] = 0x10;
    // Hard over on the flat: the inside foot goes out towards the ground.
    if (lean == 24) table[i] = 0x08 | (flat ? 0x80 : 0);
    if (lean == 32) table[i] = 0x10 | (flat ? 0x40 : 0);
  }
  return table;
}

// --- set-up ----------------------------------------------------------------

void hareket::Start() {
  if (!gameCam) gameCam = engine().Find(objectnames::kMovingCamera);  // unless the scene handed it over
  if (gameCam && !cameraScript) cameraScript = gameCam->GetComponent<SmoothCam>();
  oynator = GetComponent<Animator>();
  for (Transform* p = transform().parent(); p && !Motor; p = p->parent())
    Motor = p->gameObject().GetComponent<MBike>();
  if (Transform* t = IK_leftFootTarget.get()) leftFoot = leftFootNorm = t->localPosition();
  if (Transform* t = IK_rightFootTarget.get()) rightFoot = rightFootNorm = t->localPosition();
  lookPoint = camPoint;
  if (Transform* t = IK_rightHandTarget.get()) {
    gaz_aci = t->localEulerAngles();
    gazt = t->localPosition();
  }
  adamLoc = adamLocNorm = transform().localPosition();
  histSpeed1 = histSpeed2 = 0;
  if (Transform* h = transform().Find("Armature/mixamorig:Hips")) {
    hip = &h->gameObject();
    rbhip = h->gameObject().GetComponent<Rigidbody>();
  }
  if (Transform* h = transform().Find(objectnames::kHead)) {
    head = &h->gameObject();
    for (SkinnedMeshRenderer* r : h->gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true))
      kafa.push_back(r);
  }
  for (Rigidbody* b : gameObject().GetComponentsInChildren<Rigidbody>(true)) {
    if (&b->gameObject() == &gameObject()) continue;
    if (fakeCharPhysJoint && &b->transform() == fakeCharPhysJoint.get()) continue;
    rbody.push_back(b);
    b->SetKinematic(true);
    b->interpolation = RigidbodyInterpolation::Interpolate;
    b->drag = 2.0f;
    b->angularDrag = 0.001f;
  }
  for (CharacterJoint* j : gameObject().GetComponentsInChildren<CharacterJoint>(true))
    j->enableProjection = true;
  for (const Ref<Rigidbody>& r : rbody)
    for (Transform* t = &r->transform(); t && t != &transform(); t = t->parent()) {
      if (std::any_of(seatedPose_.begin(), seatedPose_.end(),
                      [t](const BonePose& p) { return p.bone.get() == t; }))
        break;  // this bone and those above it are kept already
      seatedPose_.push_back({t, t->localPosition(), t->localRotation()});
    }
  SetCapsules(false);
  SetRagdollActive(false);
  driverRender = GetComponent<Renderer>();
  if (Animator* a = oynator.get()) looseAt_ = a->poseCount();  // posed by whoever built it so far
}

// Seated, the ragdoll's bodies and joints sit out of the physics world:
// kinematic bodies without colliders would only cost a pose sync each step.
void hareket::SetRagdollActive(bool on) {
  for (const Ref<Rigidbody>& r : rbody)
    if (Rigidbody* b = r.get()) b->SetEnabled(on);
  for (CharacterJoint* j : gameObject().GetComponentsInChildren<CharacterJoint>(true)) j->SetEnabled(on);
}

void hareket::SetCapsules(bool on) {
  for (CapsuleCollider* c : gameObject().GetComponentsInChildren<CapsuleCollider>(true)) c->SetEnabled(on);
}

// --- the frame update ------------------------------------------------------

bool hareket::Skipped() const {
  const MBike* m = Motor.get();
  const Renderer* r = driverRender.get();
  return m && m->ai && r && !r->isVisible();
}

void hareket::Update() {
  MBike* m = Motor.get();
  if (!m) return;
  if (ParkAnimator(Skipped())) return;
  const float dt = engine().time().deltaTime;
  if (!m->ai) HeadAndCamera();
  if (m->crashed || ragdoll || m->restartSignal) return;
  transform().SetLocalPosition(adamLoc);
  const float swayY = fakeCharPhysJoint ? fakeCharPhysJoint->localEulerAngles().y : 0.0f;
  transform().SetLocalRotation(Euler(onAci, swayY, yanAciNorm));
  lookPoint = camPoint;
  const float s = m->bikeSpeed;
  SpeedClass(s);
  if (lockertime > 0.0f) lockertime = std::max(0.0f, lockertime - 2.0f * dt);
  FootSide(s, m->transform().localEulerAngles().z, dt);
  FootDown(dt);
  LeanAndSlope();
  FootTargets();
  MoveLeftFoot(dt);
  MoveRightFoot(dt);
  BodyLean(dt);
  onAci = m->Vertical > 0.0f ? std::min(onAci + onAciHiz * dt, onMax)
                             : std::max(onAci - 0.5f * onAciHiz * dt, 0.0f);
  if (Transform* t = IK_rightHandTarget.get()) {
    t->SetLocalRotation(Euler(gaz_aci));
    t->SetLocalPosition(gazt);
  }
  SeatPosition();
  DriveAnimator();
}

// A computer rider out of view is not posed either; true while parked.
bool hareket::ParkAnimator(bool skipped) {
  Animator* a = oynator.get();
  if (skipped && a && a->enabled() && !ragdoll) {
    a->SetEnabled(false);
    animatorParked_ = true;
  } else if (!skipped && animatorParked_) {
    if (a && !ragdoll) a->SetEnabled(true);
    animatorParked_ = false;
  }
  return skipped;
}

// In the head camera (view 0 with the head off) the helmet would fill the
// screen: it only casts its shadow there.
void hareket::HeadAndCamera() {
  SmoothCam* cam = cameraScript.get();
  if (!cam) return;
  cam->motocrash = Motor->crashed;
  if (kafa.empty() || !kafa.front()) return;
  kafa.front()->shadowCastingMode =
      cam->index == 0 && cam->headoff ? ShadowCastingMode::ShadowsOnly : ShadowCastingMode::On;
}

// The bones a frame posed hang on the frame lengths (the animator's
// blends, the IK goals); the ragdoll starts from the seated pose instead,
// so the fall is the same whatever was drawn before it.
void hareket::ThrowOff() {
  MBike& m = *Motor.get();
  if (Animator* a = oynator.get()) {
    a->CompletePose();  // the limbs the seat does not reset keep this frame's pose
    looseAt_ = a->poseCount();
  }
  transform().SetLocalPosition(adamLocNorm);
  transform().SetLocalRotation(IdentityQuat());
  for (const BonePose& p : seatedPose_)
    if (Transform* t = p.bone.get()) {
      t->SetLocalPosition(p.position);
      t->SetLocalRotation(p.rotation);
    }
  SetRagdollActive(true);
  for (const Ref<Rigidbody>& r : rbody) {
    Rigidbody* b = r.get();
    if (!b) continue;
    b->SetKinematic(false);
    b->angularDrag = 0.001f;
    bodyVel = m.ragdollSpeed;
  }
  SetCapsules(true);
  if (Rigidbody* h = rbhip.get())
    h->AddForce(Vec3(bodyVel.x * kThrowPerSpeed, kThrowUp, bodyVel.z * kThrowPerSpeed), ForceMode::Impulse);
  if (Animator* a = oynator.get()) a->SetEnabled(false);
  ragdoll = true;
  m.ragdoll = true;
}

void hareket::ReSeat() {
  MBike& m = *Motor.get();
  for (const Ref<Rigidbody>& r : rbody) {
    Rigidbody* b = r.get();
    if (!b) continue;
    b->SetVelocity(Vec3(0.0f));
    b->SetKinematic(true);
  }
  if (Animator* a = oynator.get()) a->SetEnabled(true);
  transform().SetLocalPosition(adamLocNorm);
  transform().SetLocalRotation(IdentityQuat());
  durum = 2;
  yanSolAci = yanSagAci = 0.0f;
  ragdoll = false;
  m.ragdoll = false;
  m.restartSignal = false;
  SetCapsules(false);
  SetRagdollActive(false);
}

// 0 fast, 1 slow and braking, 2 slow and accelerating, 3 stopped. The
// offsets make a slowing bike stop only below 1 km/h until it has once been
// below 2 km/h, and a speeding-up one count as fast from 13 km/h.
void hareket::SpeedClass(float s) {
  const float v = Motor->Vertical;
  if (s < 3.0f - static_cast<float>(histSpeed1)) {
    hiz = 3;
  } else if (s >= 15.0f - static_cast<float>(histSpeed2)) {
    hiz = 0;
    histSpeed1 = histSpeed2 = 0;
  } else if (v < 0.0f) {
    hiz = 1;
  } else if (v > 0.0f) {
    hiz = 2;
  }
  if (s < 2.0f) histSpeed1 = 0;
  if (s > 5.0f) histSpeed1 = 2;
  if (s < 10.0f) histSpeed2 = 0;
  if (s > 15.0f) histSpeed2 = 2;
}

// z is the bike's roll in 0..360: 2..180 leans left (left foot), 180..357
// right, within 1 degree of upright at a stop both.
void hareket::FootSide(float s, float z, float /*dt*/) {
  if (z < 357.0f && z > 180.0f && locker) {
    yatik = 2;
    if (hiz == 1) hiz = 2;
    if (lockertime == 0.0f) locker = false;
    lockertime = 1.0f;
  } else if (z >= 2.0f && z <= 180.0f && locker) {
    locker = false;
    yatik = 1;
    lockertime = 1.0f;
  }
  if (s < 2.0f && (z < 1.0f || z > 359.0f) && locker) {
    yatik = 3;
    locker = false;
    lockertime = 1.0f;
  }
}

void hareket::FootDown(float dt) {
  yerAyak = hiz & yatik;
  switch (yerAyak) {
    case 0:
      lfdown = rfdown = false;
      gyroDeltaLeft = std::max(0.0f, gyroDeltaLeft - dt);
      gyroDeltaRight = std::max(0.0f, gyroDeltaRight - dt);
      locker = true;
      break;
    case 1:
      lfdown = true;
      gyroDeltaLeft += dt;
      if (gyroDeltaLeft > kMaxFootShift) {
        gyroDeltaLeft = kMaxFootShift;
        locker = true;
      }
      rfdown = false;
      gyroDeltaRight = std::max(0.0f, gyroDeltaRight - dt);
      break;
    case 2:
      rfdown = true;
      gyroDeltaRight += dt;
      if (gyroDeltaRight > kMaxFootShift) {
        gyroDeltaRight = kMaxFootShift;
        locker = true;
      }
      lfdown = false;
      gyroDeltaLeft = std::max(0.0f, gyroDeltaLeft - dt);
      break;
    default:
      lfdown = rfdown = true;
      gyroDeltaLeft = std::min(gyroDeltaLeft + dt, kMaxFootShift);
      gyroDeltaRight = std::min(gyroDeltaRight + dt, kMaxFootShift);
      locker = true;
      break;
  }
}

void hareket::LeanAndSlope() {
  const Vec3 e = Motor->transform().localEulerAngles();
  yan_aci = e.z;
  x_aci = e.x;
  for (Transform* g : {gyro_Left.get(), gyro_Right.get()})
    if (g) g->SetLocalRotation(Euler(0.0f, 0.0f, -yan_aci));
  yan_aci = To180(yan_aci);
  x_aci = To180(x_aci);
  const float a = yan_aci, t1 = yatis1aci, t2 = yatis2aci;
  if (std::fabs(a) <= t1)
    yatis = 0;
  else if (a > t1 && a <= t2)
    yatis = 8;
  else if (a > t2)
    yatis = 24;
  else if (a >= -t2)
    yatis = 16;
  else
    yatis = 32;
  const float p = x_aci;
  if (p > inisaci)
    yokus_inis = 2;
  else if (p > -yokusaci)
    yokus_inis = 0;
  else if (p < -yokusaci)
    yokus_inis = 4;
  gaz = Motor->Vertical > 0.0f ? 1 : 0;
  durum = std::clamp(yatis + gaz + yokus_inis, 0, 37);
  const int bits = durum < static_cast<int>(Durum.size()) ? Durum[durum] : 0;
  lf = bits & 0x80;
  rf = bits & 0x40;
  ysol = bits & 0x10;
  ysag = bits & 0x08;
}

void hareket::FootTargets() {
  // A foot off the ground points its toes down 20 degrees, on the peg.
  const auto place = [](Transform* target, Transform* gyro, const Vec3& at, bool down) {
    if (!target || !gyro) return;
    target->SetLocalPosition(at);
    const Vec3 g = gyro->localEulerAngles();
    target->SetLocalRotation(down ? gyro->localRotation() : Euler(20.0f, g.y, g.z));
  };
  place(IK_leftFootTarget.get(), gyro_Left.get(), Vec3(leftFoot.x - gyroDeltaLeft, leftFoot.y, leftFoot.z),
        lfdown || lf);
  place(IK_rightFootTarget.get(), gyro_Right.get(),
        Vec3(rightFoot.x + gyroDeltaRight, rightFoot.y, rightFoot.z), rfdown || rf);
}

void hareket::MoveLeftFoot(float dt) {
  if ((lf && leftHit.distance < 0.85f) || lfdown) {
    leftFoot.x = std::max(leftFoot.x - dt, IK_left.x);
    leftFoot.y = std::max(leftFoot.y - dt, IK_left.y + IK_y);
    if (lfdown)
      leftFoot.z = std::max(leftFoot.z - 15.0f * dt, leftFootNorm.z);
    else
      leftFoot.z = std::min(leftFoot.z + 2.0f * dt, IK_left.z + IK_z);
  } else {
    leftFoot.x = std::min(leftFoot.x + dt, leftFootNorm.x);
    leftFoot.y = std::min(leftFoot.y + dt, leftFootNorm.y);
    leftFoot.z = std::max(leftFoot.z - 15.0f * dt, leftFootNorm.z);
  }
}

// Reaching forward, the right foot aims at the left ground point's z, as
// the rig always has.
void hareket::MoveRightFoot(float dt) {
  if ((rf && rightHit.distance < 0.85f) || rfdown) {
    rightFoot.x = std::min(rightFoot.x + dt, IK_right.x);
    rightFoot.y = std::max(rightFoot.y - dt, IK_right.y + IK_y);
    if (!lfdown) rightFoot.z = std::min(rightFoot.z + 2.0f * dt, IK_left.z + IK_z);
  } else {
    rightFoot.x = std::max(rightFoot.x - dt, rightFootNorm.x);
    rightFoot.y = std::min(rightFoot.y + dt, rightFootNorm.y);
    rightFoot.z = std::max(rightFoot.z - 15.0f * dt, rightFootNorm.z);
  }
}

void hareket::BodyLean(float dt) {
  const float lim = std::fabs(yan_aci);
  yanSagAci = ysol ? std::max(yanSagAci - 1.5f * yanAciHiz * dt, -lim)
                   : std::min(yanSagAci + 0.5f * yanAciHiz * dt, 0.0f);
  yanSolAci = ysag ? std::min(yanSolAci + 1.5f * yanAciHiz * dt, lim)
                   : std::max(yanSolAci - 0.5f * yanAciHiz * dt, 0.0f);
  yanAci = yanSolAci + yanSagAci;
  yanAciNorm = yanAci < 0.0f ? yanAci + 360.0f : yanAci;
}

void hareket::SeatPosition() {
  const Transform* f = fakeCharPhysJoint.get();
  if (!f) return;
  const Vec3 p = f->localPosition();
  adamLoc.y = p.y;
  adamLoc.x = Lerp(adamLoc.x, Motor->bikeSpeed * -0.04f * p.x, 0.1f);
  adamLoc.z = p.z;
}

// The tuck follows the forward lean, the stand the slope ahead and the
// air, so the rider tucks under throttle and stands for landings.
void hareket::DriveAnimator() {
  Animator* a = oynator.get();
  if (!a || !a->HasParameter(rider_param::kTuck)) return;
  const MBike& m = *Motor.get();
  a->SetFloat(rider_param::kTuck, onMax > 0.0f ? onAci / onMax : 0.0f);
  const bool stand = yokus_inis == 2 || m.isFrontWheelInAir || m.isRearWheelInAir;
  const float dt = engine().time().deltaTime;
  const float was = a->GetFloat(rider_param::kStand);
  a->SetFloat(rider_param::kStand, std::clamp(was + (stand ? 3.0f : -2.0f) * dt, 0.0f, 1.0f));
  a->SetFloat(rider_param::kLean, std::clamp(-yanAci / 15.0f, -1.0f, 1.0f));
  a->SetInt(rider_param::kFootDown, (lfdown ? 1 : 0) | (rfdown ? 2 : 0));
}

// --- the ground probes -----------------------------------------------------

// The fall and the re-seat move bodies of the physics world, so they
// happen on the step that crashed or put back the bike, seen or not; the
// ground probes are for the pose alone and skip a rider out of view.
void hareket::FixedUpdate() {
  MBike* m = Motor.get();
  if (!m) return;
  if (m->crashed && !ragdoll) ThrowOff();
  const bool reseated = m->restartSignal;
  if (reseated) ReSeat();
  const int f = steps_++ % interval;
  if (Skipped()) return;
  if (ragdoll || reseated) {
    IK_right = rightFootNorm;
    IK_left = leftFootNorm;
    return;
  }
  const SmoothCam* cam = cameraScript.get();
  if (!cam || cam->index == 0) return;
  if (f == 1 && gyro_Left) Probe(*gyro_Left.get(), leftHit, IK_left);
  if (f == 5 && gyro_Right) Probe(*gyro_Right.get(), rightHit, IK_right);
}

void hareket::Probe(Transform& gyro, RaycastHit& hit, Vec3& ground) {
  const Vec3 down = gyro.rotation() * Vec3(0.0f, -1.0f, 0.0f);
  if (!Physics::Raycast(engine(), gyro.position(), down, &hit, Physics::kInfinity,
                        static_cast<std::uint32_t>(layerMask)))
    return;
  Transform* g = Govde ? Govde.get() : &transform();
  ground = g->InverseTransformPoint(hit.point);
}

// --- the IK goals ----------------------------------------------------------

void hareket::OnAnimatorIK(int /*layerIndex*/) {
  Animator* a = oynator.get();
  if (!a || !Motor || Skipped()) return;
  const auto goal = [a](IKGoal g, Transform* t, float w) {
    a->SetIKPositionWeight(g, w);
    a->SetIKRotationWeight(g, w);
    a->SetIKPosition(g, t->position());
    a->SetIKRotation(g, t->rotation());
  };
  if (Transform* t = IK_rightHandTarget.get()) {
    goal(IKGoal::RightHand, t, static_cast<float>(IK_rightWeight));
    if (Transform* l = IK_leftHandTarget.get()) goal(IKGoal::LeftHand, l, static_cast<float>(IK_leftWeight));
  }
  if (Transform* l = lookPoint.get()) {
    a->SetLookAtPosition(l->position());
    a->SetLookAtWeight(0.5f);
  }
  if (Transform* t = IK_rightFootTarget.get(); t && sagAyak) goal(IKGoal::RightFoot, t, IK_RightFootWeight);
  if (Transform* t = IK_leftFootTarget.get(); t && solAyak) goal(IKGoal::LeftFoot, t, IK_LeftFootWeight);
}

void hareket::CompleteBonePose() {
  if (Animator* a = oynator.get()) a->CompletePose();
}

bool hareket::BoneReach(Mat4& frame, float& radius) const {
  const Animator* a = oynator.get();
  if (!a || ragdoll || a->poseCount() <= looseAt_) return false;
  return a->BoneReach(frame, radius);
}

}  // namespace moto
