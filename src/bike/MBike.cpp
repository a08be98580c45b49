// The bike: set-up, the physics step in its fixed order of stages, the drive
// train and gearbox, braking with grip loss, steering, drag, crash and
// restart, and the wheel and suspension models.
#include "bike/MBike.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bike/AiMotorv3.h"
#include "common/Interp.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "progress/PrefKeys.h"

namespace moto {

namespace {

template <class T>
Ref<T> FindOn(moto::Engine& engine, const char* name, Ref<GameObject>* object = nullptr) {
  GameObject* o = engine.Find(name);
  if (object) *object = o;
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) Log::Error(std::string("bike set-up: the scene has no \"") + name + "\" with its component");
  return c;
}

// Extremum and asymptote points shared by all four curves; the extremum
// value stays the wheel's own (its tuning).
void SetCurve(WheelFrictionCurve& c, const TyreGrip& grip, float stiffness) {
  c.extremumSlip = grip.extremumSlip;
  c.asymptoteSlip = grip.asymptoteSlip;
  c.asymptoteValue = grip.asymptoteValue;
  c.stiffness = stiffness;
}

}  // namespace

// --- set-up -------------------------------------------------------------------

// The spring restoration is called by name (an animation event).
MBike::MBike() {
  Expose("RearSuspensionRestoration", [this] { RearSuspensionRestoration(); });
}

void MBike::Start() {
  moto::Engine& e = engine();
  bikepos = &transform();
  normalCoM = -0.82f;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
  if (ekSagCollider) ekSagCollider->SetEnabled(false);
  if (ekSolCollider) ekSolCollider->SetEnabled(false);
  e.time().timeScale = 1.2f;
  sensitivity = e.prefs().GetFloat(prefkeys::kSens);
  // The race scene hands these over; a bike built on its own finds them by name.
  if (!crashFail) crashFail = FindOn<RaceLives>(e, objectnames::kFailPanel, &failPanel);
  if (!dB1) dB1 = FindOn<RaceStart>(e, objectnames::kGenelOyunScript);
  if (!cameraScript) cameraScript = FindOn<BikeCamera>(e, objectnames::kMovingCamera, &gameCam);
  if (ai) {
    for (const char* n :
         {objectnames::kCampoint0, objectnames::kCampoint1, objectnames::kLookAt0, objectnames::kLookAt1})
      for (Transform* t = transform().Find(n); t && t->gameObject().activeSelf(); t = transform().Find(n))
        t->gameObject().SetActive(false);
  }
  aiScript = GetComponent<AiMotorv3>();
  if (!aiScript) aiScript = GetComponentInChildren<AiMotorv3>();
  rb = GetComponent<Rigidbody>();
  if (!rb || !coll_frontWheel || !coll_rearWheel || !CoM) {
    Log::Error("bike set-up: \"" + gameObject().name() + "\" lacks its body, wheels or CoM; it stays still");
    SetEnabled(false);
    return;
  }
  rb->SetVelocity(Vec3(0.0f));
  rb->SetAngularVelocity(Vec3(0.0f));
  rb->maxAngularVelocity = 2.0f;
  if (!outsideControls) outsideControls = FindOn<controlHub>(e, objectnames::kGameScenario, &ctrlHub);
  const Vec3 inertia = rb->inertiaTensor();
  rb->SetCenterOfMass(CoM->localPosition());
  rb->SetInertiaTensor(inertia);
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  frontBrakePower = 2.0f * frontBrakePower;
  normalRearSuspSpring = coll_rearWheel->suspensionSpring.spring;
  // One chase camera per race, the player's: opponents never rebind it.
  if (cameraScript && !ai) cameraScript->setGo = true;
  SetCurve(coll_rearWheel->forwardFriction, grip, grip.forwardStiffness);
  SetCurve(coll_rearWheel->sidewaysFriction, grip, grip.sidewaysStiffness);
  SetCurve(coll_frontWheel->forwardFriction, grip, grip.forwardStiffness);
  SetCurve(coll_frontWheel->sidewaysFriction, grip, grip.sidewaysStiffness);
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) mesh.emplace_back(r);
  for (SkinnedMeshRenderer* r : gameObject().GetComponentsInChildren<SkinnedMeshRenderer>())
    smesh.emplace_back(r);
}

// --- the physics step ---------------------------------------------------------

void MBike::FixedUpdate() {
  const float dt = engine().time().deltaTime;
  ++steps_;
  if (blinkSteps_ > 0 && --blinkSteps_ == 0) EndBlink();
  ReleaseAtStart();                             // 1
  ReadControls(dt);                             // 2
  if (!crashed) ragdollSpeed = rb->velocity();  // 3
  ProbeWheels();                                // 4
  SwingarmAndFork();                            // 5
  LaunchTimer(dt);                              // 6
  ApplyThrottle(dt);                            // 7
  Brake();                                      // 8
  Steer(dt);                                    // 9
  Handlebar();                                  // 10
  if (!crashed && !restartBike) Drag();         // 11
  MeasureSpeed(dt);                             // 12
  RecomputeTorque();                            // 13
  Coast();                                      // 14
  EngineSpeed();                                // 15
  CrashTest();                                  // 16
  if (crashed) HandleCrash(dt);
  if (restartBike && RaceRunning()) Restart();  // 17
  TurnWheelModels(dt);                          // 18
}

bool MBike::RaceRunning() const { return dB1 && dB1->Basladi; }

bool MBike::Free() const { return !crashed && RaceRunning() && !ragdoll && !flashTimer; }

void MBike::ReleaseAtStart() {
  if (RaceRunning() && rb->isKinematic() && !flashTimer) rb->SetKinematic(false);
}

void MBike::ReadControls(float dt) {
  // The player's lost race stops every bike on the track; a computer
  // rider's own crashes only stop that rider (they never cost the player a
  // life, see the crash handling).
  const bool lost = (crashFail && crashFail->isFail) || (ai && isFailed);
  if ((aiScript && aiScript->isFinishLine) || lost || flashTimer) {
    TakeInput(dt, false);  // the recorder and a replay count the step; the controls wait
    // Past the line the tracker runs the bike out to a spot aside of the
    // racing line: its throttle and steering, and its brakes.
    const bool runOut = aiScript && aiScript->isFinishLine && !lost && !flashTimer;
    Vertical = runOut ? aiScript->runOutThrottle : -1.0f;
    Horizontal = runOut ? aiScript->runOutSteer : 0.0f;
    return;
  }
  const StepInput in = TakeInput(dt, true);
  if (in.direct) {
    Vertical = in.vertical;
    Horizontal = in.horizontal;
    return;
  }
  Vertical = in.vertical;
  const float held = in.horizontal;
  if (engine().prefs().GetInt(prefkeys::kKontrol) == 1) {
    accel = Lerp(accel, in.tilt, sensitivity * 45.0f * dt);
    tilt = accel * 5.0f;
    if (tilt > 0.9f)
      tilt = 0.9f;
    else if (tilt < -0.9f)
      tilt = -0.9f;
    Horizontal = tilt;
  } else {
    Horizontal = Lerp(Horizontal, held, sensitivity * 100.0f * dt);
  }
}

// This step's controls: the driver's, or the player's holder and tilt, with
// the presses since the last step; the tap records or replaces them. A step
// whose controls wait (the finish, a lost race, the blink after a restart)
// asks nobody for them but still passes through the tap.
StepInput MBike::TakeInput(float dt, bool ridden) {
  StepInput in;
  if (!ridden) {
    in.direct = driver.get() != nullptr;
  } else if (driver) {
    // The driver moves on from the values it gave last step.
    in.vertical = Vertical;
    in.horizontal = Horizontal;
    driver->Drive(*this, dt, in.vertical, in.horizontal);
    in.direct = true;
  } else {
    in.vertical = outsideControls ? outsideControls->Vertical : 0.0f;
    in.horizontal = outsideControls ? outsideControls->Horizontal : 0.0f;
    in.tilt = engine().input().acceleration().x;
  }
  in.restart = std::exchange(restartPressed_, false);
  in.camera = std::exchange(cameraPressed_, false);
  if (ControlTap* t = tap.get()) t->Tap(*this, in);
  if (in.restart && !ai && !crashed && RaceRunning()) restartSignal = restartBike = true;
  if (in.camera && outsideControls) ++outsideControls->cameraPresses;
  return in;
}

// --- drive train --------------------------------------------------------------

void MBike::LaunchTimer(float dt) {
  if (Vertical > 0.0f) return;
  patiBekle -= 0.5f * dt;
  if (patiBekle <= 0.0f) {
    patiBekle = 0.0f;
    patiYap = 1.0f;
  }
}

void MBike::ApplyThrottle(float dt) {
  WheelCollider& front = *coll_frontWheel;
  WheelCollider& rear = *coll_rearWheel;
  if (Free() && Vertical > 0.0f && !isReverseOn && patiYap != 0.0f) {
    // Launch: the rear tyre lets go and spins up while the front is held.
    pebbles = true;
    patiYap -= 3.0f * dt;
    front.brakeTorque = 1.0f;
    rear.forwardFriction.stiffness = 0.001f;
    rear.sidewaysFriction.stiffness = 0.001f;
    front.motorTorque = 0.0f;
    rear.motorTorque = EngineTorque * 0.9f * Vertical;
    if (patiYap <= 0.0f) {
      pebbles = false;
      patiBekle = 1.0f;
      patiYap = 0.0f;
    }
  } else if (Free() && Vertical >= 0.0f && !isReverseOn) {
    pebbles = false;
    front.brakeTorque = rear.brakeTorque = 0.0f;
    // The sideways value lasts only until the brake's release below, which
    // sets the rear across to its riding grip in the same step.
    rear.forwardFriction.stiffness = grip.forwardStiffness;
    rear.sidewaysFriction.stiffness = grip.sidewaysStiffness;
    front.motorTorque = EngineTorque * 0.1f * Vertical;
    rear.motorTorque = EngineTorque * 0.9f * Vertical;
    SetCoMHeight(normalCoM);
    SetCentreOfMassFromCoM(true);
  }
}

// The steeper the nose points up, the more torque a climb gets; past 50
// degrees the bonus of stronger engines goes.
void MBike::RecomputeTorque() {
  const float p = EulerAngles(transform().localRotation()).x;
  const float boosted = Engine + (Engine - 63.0f) / 3.0f;
  if (p > 340.0f)
    EngineTorque = boosted * 33.0f;
  else if (p > 330.0f)
    EngineTorque = boosted * 45.0f;
  else if (p > 320.0f)
    EngineTorque = boosted * 42.0f;
  else if (p > 310.0f)
    EngineTorque = boosted * 60.0f;
  else if (p > 270.0f)
    EngineTorque = Engine * 55.0f;
  else
    EngineTorque = boosted * 30.0f;
}

void MBike::Coast() {
  const bool coasting = (!crashed && Vertical == 0.0f) || (Vertical < 0.0f && isFrontWheelInAir);
  if (!coasting || !RaceRunning()) return;
  SetCoMHeight(normalCoM);
  coll_frontWheel->motorTorque = coll_rearWheel->motorTorque = 0.0f;
  coll_frontWheel->brakeTorque = coll_rearWheel->brakeTorque = 0.0f;
  SetCentreOfMassFromCoM(true);
}

void MBike::EngineSpeed() {
  if (GearRatio.empty()) return;
  EngineRPM = coll_rearWheel->rpm() * GearRatio[static_cast<std::size_t>(CurrentGear)];
  if (EngineRPM > EngineRedline) EngineRPM = MaxEngineRPM;
  if (EngineRPM == MaxEngineRPM && (isFrontWheelInAir || isRearWheelInAir))
    EngineRPM = MaxEngineRPM - 1000.0f;
  ShiftGears();
}

void MBike::ShiftGears() {
  if (pebbles || isRearWheelInAir) {
    EngineRPM = MinEngineRPM;
    return;
  }
  const float rpmBefore = EngineRPM;
  const int gears = static_cast<int>(GearRatio.size());
  if (EngineRPM >= MaxEngineRPM) {
    AppropriateGear = CurrentGear;
    for (int i = 0; i < gears; ++i)
      if (coll_rearWheel->rpm() * GearRatio[static_cast<std::size_t>(i)] < MaxEngineRPM) {
        AppropriateGear = i;
        break;
      }
    CurrentGear = AppropriateGear;
  }
  if (rpmBefore <= 2.0f * MinEngineRPM) {
    AppropriateGear = CurrentGear;
    for (int j = gears - 1; j >= 0; --j)
      if (coll_rearWheel->rpm() * GearRatio[static_cast<std::size_t>(j)] > MinEngineRPM) {
        AppropriateGear = j;
        break;
      }
    CurrentGear = AppropriateGear;
  }
}

// --- handling -----------------------------------------------------------------

// A held brake locks nothing but takes the rear's side grip away step by
// step, so the tail slides out; the faster the bike the less it goes.
void MBike::Brake() {
  WheelCollider& front = *coll_frontWheel;
  WheelCollider& rear = *coll_rearWheel;
  if (!crashed && Vertical < 0.0f && !ragdoll && !flashTimer) {
    front.motorTorque = rear.motorTorque = 0.0f;
    rear.brakeTorque = frontBrakePower;
    front.sidewaysFriction.stiffness = 2.0f - stiffPowerGain;
    stiffPowerGain += 0.025f - bikeSpeed / 10000.0f;
    if (stiffPowerGain > 0.9f - bikeSpeed / 300.0f) stiffPowerGain = 0.9f - bikeSpeed / 300.0f;
    rear.sidewaysFriction.stiffness = 1.0f - stiffPowerGain;
  } else {
    rear.brakeTorque = 0.0f;
    stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
    // Not a swap of the set-up values: released, the rear grips harder
    // across (4) than the front (3.5), as the handling rules give it.
    rear.sidewaysFriction.stiffness = grip.rearSidewaysStiffness;
    front.sidewaysFriction.stiffness = grip.sidewaysStiffness;
  }
}

void MBike::Steer(float dt) {
  WheelCollider& front = *coll_frontWheel;
  tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(bikeSpeed);
  if (crashed || Horizontal == 0.0f) {
    // Back to straight at 200 degrees per second, never past it.
    if (front.steerAngle > 0.0f)
      front.steerAngle = std::max(front.steerAngle - 200.0f * dt, 0.0f);
    else if (front.steerAngle < 0.0f)
      front.steerAngle = std::min(front.steerAngle + 200.0f * dt, 0.0f);
    return;
  }
  front.steerAngle =
      Horizontal * tempMaxWheelAngle * ((Direksiyon_Katsayisi + (Engine - 63.0f) / 60.0f) * 0.8f);
}

void MBike::Handlebar() {
  if (!steeringWheel) return;
  const Quat wr = coll_frontWheel->transform().rotation();
  steeringWheel->SetRotation(wr * Euler(0.0f, coll_frontWheel->steerAngle, wr.z));
}

void MBike::Drag() {
  const float v = glm::length(rb->velocity());
  rb->drag = airRes * v / 120.0f;
  if (Horizontal == 0.0f) {
    rb->angularDrag = bikeSpeed > 5.0f ? 8.0f : 50.0f;
    return;
  }
  const float z = EulerAngles(transform().localRotation()).z;
  rb->angularDrag = (z <= 50.0f || z >= 310.0f) ? 0.5f * v + 12.0f : v + 20.0f;
}

// A bike held on the grid or put back after a crash is kinematic: its
// velocity is only how far it was moved into place (one step from the
// scene's origin to the grid read 26 037 km/h), so it reads standing still.
void MBike::MeasureSpeed(float dt) {
  const Vec3 body = rb->isKinematic() ? Vec3(0.0f) : rb->velocity();
  bikeSpeed = SpeedFromTenths(static_cast<double>(glm::length(body)) * 3.6 * 10.0);
  const float ground = std::sqrt(body.x * body.x + body.z * body.z) * 3.6f;
  if (rb->isKinematic()) groundSpeed = 0.0f;  // held or put back: no pace to carry over
  groundSpeed += (ground - groundSpeed) * (dt / (groundSpeedLag + dt));
}

float MBike::SpeedFromTenths(double tenths) { return static_cast<float>(RoundHalfToEven(tenths)) * 0.1f; }

void MBike::SetCoMHeight(float y) {
  const Vec3 p = CoM->localPosition();
  CoM->SetLocalPosition(Vec3(p.x, y, p.z));
}

void MBike::SetBodyCoM(const Vec3& local) {
  if (rb->centerOfMass() != local) rb->SetCenterOfMass(local);
}

void MBike::SetCentreOfMassFromCoM(bool withShift) {
  const Vec3 p = CoM->localPosition();
  SetBodyCoM(withShift ? Vec3(p.x, p.y, p.z + zShift) : p);
}

// --- crash and restart -------------------------------------------------------

void MBike::CrashTest() {
  const Vec3 e = EulerAngles(transform().localRotation());
  const bool rolled = crashAngle01 <= e.z && e.z <= crashAngle02;
  const bool pitched = crashAngle03 <= e.x && e.x <= crashAngle04;
  if (!rolled && !pitched) return;
  crashed = true;
  CoM->SetLocalPosition(Vec3(0.0f, CoMWhenCrashed, 0.0f));
  SetBodyCoM(CoM->localPosition());
}

// The race's failure counter belongs to the player: an opponent's crashes
// count only for the opponent and never lose it the race.
void MBike::HandleCrash(float dt) {
  RaceLives* lives = ai ? nullptr : crashFail.get();
  if (lives) lives->crashstart = true;
  if (lives && crashcount >= 2) {
    lives->failCount = crashcount + 1;
    lives->isFail = true;
    isFailed = true;
  }
  rb->drag = 2.0f;
  rb->angularDrag = 0.1f;
  CoM->SetLocalPosition(Vec3(0.0f, CoMWhenCrashed, 0.0f));
  SetBodyCoM(CoM->localPosition());
  coll_frontWheel->motorTorque = coll_rearWheel->motorTorque = 0.0f;
  crashTimer -= dt;
  if (crashTimer < 0.0f) {
    restartSignal = restartBike = true;
    crashTimer = 3.0f;
    crashed = false;
    crashcount += 1;
    if (lives) {
      lives->crashstart = false;
      lives->failCount = crashcount;
    }
  }
}

void MBike::Restart() {
  if (aiScript) aiScript->PlaceRespawn();
  timer();
  rb->SetVelocity(Vec3(0.0f));
  rb->SetAngularVelocity(Vec3(0.0f));
  rb->SetKinematic(true);
  coll_frontWheel->motorTorque = coll_rearWheel->motorTorque = 0.0f;
  EngineRPM = 0.0f;
  transform().SetPositionAndRotation(reSpawnPoint + Vec3(0.0f, 0.1f, 0.0f), IdentityQuat());
  transform().LookAt(reSpawnDirection, kUp);
  CoM->SetLocalPosition(Vec3(0.0f, normalCoM, 0.0f));
  coll_frontWheel->brakeTorque = 0.0f;
  coll_rearWheel->motorTorque = coll_rearWheel->brakeTorque = 0.0f;
  SetBodyCoM(CoM->localPosition());
  rb->SetVelocity(Vec3(0.0f));
  rb->SetAngularVelocity(Vec3(0.0f));
  restartBike = false;
}

// The bike stays put and blinks for a second of physics steps (a wait in
// frame time would let it go on whichever step followed the frame).
void MBike::timer() {
  BikeCamera* cam = ai ? nullptr : cameraScript.get();
  flashTimer = true;
  if (cam) cam->motoflasher = true;
  if (!blinkSteps_) StartCoroutine(flash());
  const float step = engine().time().fixedDeltaTime;
  // The restart's own step, then a second of steps; the next one rides.
  blinkSteps_ = 1 + (step > 0.0f ? std::max(1, static_cast<int>(std::lround(1.0f / step))) : 1);
}

void MBike::EndBlink() {
  flashTimer = false;
  if (BikeCamera* c = ai ? nullptr : cameraScript.get()) c->motoflasher = false;
  if (rb) rb->SetKinematic(false);
}

void MBike::SetRenderersEnabled(bool on) {
  for (auto& r : mesh)
    if (r) r->SetEnabled(on);
  for (auto& r : smesh)
    if (r) r->SetEnabled(on);
}

// Hidden and shown on alternate frames: each wait is shorter than a frame.
Coroutine MBike::flash() {
  SetRenderersEnabled(false);
  co_await WaitForSecondsRealtime{0.0001f};
  SetRenderersEnabled(true);
  co_await WaitForSecondsRealtime{0.0099f};
  if (flashTimer) StartCoroutine(flash());
}

void MBike::Update() {
  if (ai) return;
  if (engine().input().GetButtonDown("Jump")) cameraPressed_ = true;
  if (crashed || !RaceRunning()) return;
  if (engine().input().GetButtonDown("Fire1")) restartPressed_ = true;
}

// --- wheel and suspension visuals ----------------------------------------------

void MBike::ProbeWheels() {
  const int f = steps_;
  if (f % interval == 0) ApplyLocalPositionToVisualsFront(*coll_frontWheel);
  if (f % interval == 2) ApplyLocalPositionToVisuals(*coll_rearWheel);
}

void MBike::ApplyLocalPositionToVisualsFront(WheelCollider& c) {
  if (!meshFrontWheel) return;
  visualWheel = &meshFrontWheel->transform();
  const Transform& t = c.transform();
  wheelCCenter = t.TransformPoint(c.center);
  if (Physics::Raycast(engine(), wheelCCenter, -t.up(), &hit, c.suspensionDistance + c.radius)) {
    visualWheel->SetPosition(hit.point + t.up() * c.radius * 1.2f - t.forward() * 0.07f);
    isFrontWheelInAir = false;
  } else {
    visualWheel->SetPosition(wheelCCenter - t.up() * c.suspensionDistance - t.forward() * 0.1f);
    isFrontWheelInAir = true;
  }
}

void MBike::ApplyLocalPositionToVisuals(WheelCollider& c) {
  if (!meshRearWheel) return;
  visualWheel = &meshRearWheel->transform();
  const Transform& t = c.transform();
  wheelCCenter = t.TransformPoint(c.center);
  if (Physics::Raycast(engine(), wheelCCenter, -t.up(), &hit, c.suspensionDistance + c.radius)) {
    visualWheel->SetPosition(hit.point + t.up() * c.radius);
    isRearWheelInAir = false;
  } else {
    visualWheel->SetPosition(wheelCCenter - t.up() * c.suspensionDistance);
    isRearWheelInAir = true;
  }
}

// The swingarm pitches 1 degree per centimetre of rear travel from 10 at
// rest; the lower fork tube rides at the front wheel's height.
void MBike::SwingarmAndFork() {
  if (rearPendulumn && meshRearWheel) {
    const Vec3 e = rearPendulumn->localEulerAngles();
    rearPendulumn->SetLocalRotation(
        Euler(100.0f * meshRearWheel->transform().localPosition().y + 10.0f, e.y, e.z));
  }
  if (suspensionFront_down && meshFrontWheel) {
    const Vec3 p = suspensionFront_down->localPosition();
    suspensionFront_down->SetLocalPosition(Vec3(p.x, meshFrontWheel->transform().localPosition().y, p.z));
  }
}

void MBike::TurnWheelModel(WheelCollider& c, Transform& model, float dt) {
  const Vec3 e = model.localEulerAngles();
  model.SetLocalEulerAngles(Vec3(e.x, c.steerAngle - e.z, e.z));
  model.Rotate(Vec3(1.0f, 0.0f, 0.0f), (c.rpm() / 60.0f) * 360.0f * dt, Space::Self);
}

void MBike::TurnWheelModels(float dt) {
  if (meshFrontWheel) TurnWheelModel(*coll_frontWheel, meshFrontWheel->transform(), dt);
  if (meshRearWheel) TurnWheelModel(*coll_rearWheel, meshRearWheel->transform(), dt);
}

void MBike::RearSuspensionRestoration() {
  JointSpring& s = coll_rearWheel->suspensionSpring;
  if (s.spring > normalRearSuspSpring) s.spring -= 500.0f;
}

}  // namespace moto
