// The simulated motorbike: a rigid body on a front and a rear wheel
// collider. Holds the drive train (torque by pitch, launch wheelspin,
// automatic gearbox), the handling step (brake slide, speed-limited
// steering, drag), crash and restart, and the wheel and suspension visuals.
// Every bike of a race carries one; `ai` marks the computer riders'.
//
// Sections of MBike.cpp: set-up; the physics step (FixedStep, one stage per
// call in order); drive train; handling; crash and restart; visuals; input.
#pragma once
#include <vector>

#include "bike/BikeTuning.h"
#include "bike/ControlTap.h"
#include "bike/RaceFacts.h"
#include "bike/SpeedCurve.h"
#include "bike/controlHub.h"
#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace moto {

class AiMotorv3;

// The bike's tuning (BikeHandling: Engine, Direksiyon_Katsayisi, airRes,
// zShift, the engine speeds, GearRatio, wheelbarRestrictCurve and the tyre
// grip) is its base, set by the bike builder from the catalogue; the fields
// below are the bike's state and the scene objects it works with.
class MBike : public Behaviour, public BikeHandling {
 public:
  int interval = 4;  // wheel probes: physics steps per probe of each wheel
  Ref<AiMotorv3> aiScript;
  Ref<GameObject> gameCam;
  Ref<BikeCamera> cameraScript;
  Ref<Rigidbody> rb;
  Vec3 ragdollSpeed{0.0f};  // m/s, the last velocity before a crash
  Ref<WheelCollider> coll_frontWheel, coll_rearWheel;
  Ref<WheelCollider> ekSagCollider, ekSolCollider;
  Ref<GameObject> meshFrontWheel, meshRearWheel;
  Ref<GameObject> Motor;
  bool isFrontWheelInAir = false, isRearWheelInAir = false;
  bool flashTimer = false;
  bool restartSignal = false;
  float crashTimer = 2.0f;  // s of game time before the automatic restart
  bool restartBike = false;
  float stiffPowerGain = 0.0f;
  bool crashed = false;
  float crashAngle01 = 80.0f, crashAngle02 = 280.0f, crashAngle03 = 80.0f, crashAngle04 = 280.0f;
  Ref<Transform> CoM;
  float normalCoM = -0.75f;
  float CoMWhenCrashed = -0.2f;
  Ref<Transform> rearPendulumn, steeringWheel, suspensionFront_down;
  float normalRearSuspSpring = 0.0f;  // N/m at set-up
  float tempMaxWheelAngle = 0.0f;
  Vec3 wheelCCenter{0.0f};
  RaycastHit hit;
  float bikeSpeed = 0.0f;  // km/h to one decimal
  // km/h, the speed readout's: the body's horizontal speed, smoothed over
  // `groundSpeedLag`, so it neither falls away in the air (the climb and
  // fall are not pace) nor leaps when the wheels bite again on landing.
  float groundSpeed = 0.0f;
  float groundSpeedLag = 0.25f;  // s
  bool isReverseOn = false;
  float frontBrakePower = 25.0f;  // N*m on the rear wheel, doubled at set-up
  float EngineTorque = 0.0f;      // N*m
  float EngineRPM = 0.0f;
  int AppropriateGear = 0, CurrentGear = 0;
  Ref<GameObject> ctrlHub;
  Ref<controlHub> outsideControls;
  float patiBekle = 2.0f;  // s of throttle off before the wheelspin re-arms (falls at 0.5/s)
  float patiYap = 2.0f;    // wheelspin left, falls by 3 per second
  bool pebbles = false;
  bool ai = false;
  float Vertical = 0.0f, Horizontal = 0.0f;
  Vec3 reSpawnPoint{0.0f}, reSpawnDirection{0.0f};
  Ref<RaceStart> dB1;
  bool ragdoll = false;
  float accel = 0.0f, tilt = 0.0f;
  float sensitivity = 0.0f;
  int crashcount = 0;
  Ref<GameObject> failPanel;
  Ref<RaceLives> crashFail;
  bool isFailed = false;
  Ref<Transform> visualWheel;
  Ref<Transform> bikepos;
  std::vector<Ref<MeshRenderer>> mesh;
  std::vector<Ref<SkinnedMeshRenderer>> smesh;

  // The computer riders' driver of this bike: when set it gives the
  // control values instead of the player's holder and tilt.
  Ref<BikeDriver> driver;
  // The player's run recorder, or a replay riding this bike.
  Ref<ControlTap> tap;

  MBike();
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void ShiftGears();
  // km/h to one decimal from ten times the km/h value: halves go to the even tenth.
  static float SpeedFromTenths(double tenths);
  void ApplyLocalPositionToVisualsFront(WheelCollider& collider);
  void ApplyLocalPositionToVisuals(WheelCollider& collider);
  void RearSuspensionRestoration();
  void timer();  // the blink after a restart: held still for a second of steps
  Coroutine flash();

 private:
  // The physics step, stage by stage.
  void ReleaseAtStart();
  void ReadControls(float dt);
  void ProbeWheels();
  void SwingarmAndFork();
  void LaunchTimer(float dt);
  void ApplyThrottle(float dt);
  void Brake();
  void Steer(float dt);
  void Handlebar();
  void Drag();
  void MeasureSpeed(float dt);
  void RecomputeTorque();
  void Coast();
  void EngineSpeed();
  void CrashTest();
  void HandleCrash(float dt);
  void Restart();
  void EndBlink();
  void TurnWheelModels(float dt);

  bool Free() const;
  bool RaceRunning() const;
  void SetCentreOfMassFromCoM(bool withShift);
  void SetCoMHeight(float y);
  void SetBodyCoM(const Vec3& local);
  void TurnWheelModel(WheelCollider& c, Transform& model, float dt);
  void SetRenderersEnabled(bool on);
  StepInput TakeInput(float dt, bool ridden);

  // Button presses seen by Update since the last fixed step.
  bool restartPressed_ = false, cameraPressed_ = false;
  // Counted in physics steps, never frames: what the step does must not
  // hang on how many frames drew it.
  int steps_ = 0;       // physics steps of this bike so far, this one included
  int blinkSteps_ = 0;  // steps of the restart's blink still to go
};

}  // namespace moto
