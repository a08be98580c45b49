// Chase camera: view choice per frame, following after the frame's work.
#include "camera/SmoothCam.h"

#include <string>

#include "bike/MBike.h"
#include "bike/controlHub.h"
#include "common/Interp.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "progress/PrefKeys.h"

namespace moto {

void SmoothCam::Start() {
  if (!myCam) myCam = GetComponent<Camera>();
  if (myCam) myCam->nearClipPlane = 0.1f;
  layerMask = layer1 | layer2;
  myT = &transform();
}

// Runs when setGo is raised: finds the mounts by name and takes the bike from the parents of the
// chase mount. A mount that is not found leaves its pointer null, and LateUpdate then skips the
// follow.
void SmoothCam::Bind() {
  Engine& e = engine();
  camLocation1 = e.Find(objectnames::kCampoint1);
  camLocation0 = e.Find(objectnames::kCampoint0);
  lookLocation0 = e.Find(objectnames::kLookAt0);
  lookLocation1 = e.Find(objectnames::kLookAt1);
  camLoc0 = camLocation0 ? &camLocation0->transform() : nullptr;
  camLoc1 = camLocation1 ? &camLocation1->transform() : nullptr;
  lookLoc0 = lookLocation0 ? &lookLocation0->transform() : nullptr;
  lookLoc1 = lookLocation1 ? &lookLocation1->transform() : nullptr;
  bike = camLocation1 ? camLocation1->GetComponentInParent<MBike>() : nullptr;
  // Air time and amplitude from the bike followed before must not carry over.
  shake.Reset();
  if (lookLoc1) {
    const Vec3 p = lookLoc1->localPosition();
    lookLoc1->SetLocalPosition(Vec3(p.x, 0.85f, p.z));
  }
  currentIndex = e.prefs().GetInt(prefkeys::kCameraIndex);
  if (camText) {
    camText->text = std::to_string(currentIndex + 1);
    camText->fontSize = 40;
    if (auto* r = camText->GetComponent<RectTransform>()) r->anchoredPosition = textPos;
  }
  setGo = false;
}

// `index` is the view shown and `currentIndex` the player's own choice. A crash beats the blink
// view, and neither touches currentIndex or the saved preference, so the chosen view comes back
// when the flags clear.
void SmoothCam::ChooseView() {
  const bool pressed = TakeCameraPress();
  if (motocrash) {
    index = 3;
    return;
  }
  if (!motoflasher) {
    index = currentIndex;
    // Relies on LateUpdate clamping the timer to exactly 0.
    if (pressed && camTimer == 0.0f) {
      index = index + 1 > 2 ? 0 : index + 1;
      if (camText) camText->text = std::to_string(index + 1);
      camTimer = 1.0f;
      currentIndex = index;
      engine().prefs().SetInt(prefkeys::kCameraIndex, index);
    }
  }
  if (motoflasher) index = 2;
}

// The camera button's presses since the last look, as the player's bike's
// fixed steps took them (controlHub::cameraPresses); a press the camera
// cannot follow now (crash and blink views, within a second) is dropped.
bool SmoothCam::TakeCameraPress() {
  if (!hub_)
    if (GameObject* g = engine().Find(objectnames::kGameScenario)) hub_ = g->GetComponent<controlHub>();
  const int presses = hub_ ? hub_->cameraPresses : 0;
  // A count going from 3 to 5 between two looks makes one switch; a count that fell back is no
  // press.
  const bool pressed = presses > seenPresses_;
  seenPresses_ = presses;
  return pressed;
}

void SmoothCam::Update() {
  // Bind comes first so that ChooseView starts from the saved view.
  if (setGo) Bind();
  if (myCam) myCam->nearClipPlane = 0.1f;
  ChooseView();
}

// Keeps the chase heights above whatever ground lies under the camera.
void SmoothCam::ProbeGround() {
  // With interval 8 the probe runs on every fourth frame; with an interval below 4 it would never
  // run.
  const int f = engine().time().frameCount % interval;
  if ((f != 3 && f != 7) || !camLoc1) return;
  const float pointY = camLoc1->position().y;
  RaycastHit h;
  if (!Physics::Raycast(engine(), myT->position(), Vec3(0, -1, 0), &h, 10.0f, layerMask)) {
    height1 = height2 = pointY + 0.5f;
  } else if (h.point.y > pointY) {
    // The heights are world y, not offsets: with the mount at 1.0, ground at 1.6 gives 2.1, ground
    // at 0.2 gives 2.0 and no ground within reach 1.5.
    height1 = height2 = h.point.y + 0.5f;
  } else {
    height1 = height2 = pointY + 1.0f;
  }
  Hit = h;
}

void SmoothCam::SetUpView() {
  const float dt = engine().time().deltaTime;
  switch (index) {
    case 0:
      target = camLoc0;
      lookat = lookLoc0;
      _distance = 0.2f;
      _height = 0.0f;
      // `time` is both this countdown and the smoothing time of the follow: coming from a chase
      // view, the camera tightens onto the head over 0.1 s with the wider view, and then headoff
      // is set.
      if (time > 0.001f) {
        if (myCam) myCam->fieldOfView = 105.0f;
        time -= dt;
      } else {
        if (myCam) myCam->fieldOfView = 90.0f;
        headoff = true;
      }
      break;
    case 1:
    case 2:
      target = camLoc1;
      lookat = lookLoc1;
      _distance = index == 1 ? -distance1 : -distance2;
      _height = index == 1 ? height1 : height2;
      time = 0.1f;
      if (myCam) myCam->fieldOfView = chaseFov_;
      headoff = false;
      break;
    default:
      target = camLoc1;
      lookat = camLoc0;
      _distance = 0.1f;
      _height = 5.0f;
      time = 1.0f;
      headoff = false;
      break;
  }
}

// The order matters: the shake comes off before anything reads the camera's position, ObserveBike
// and ProbeGround refresh the width and heights that SetUpView hands on, and the shake goes back
// on after the follow has placed and turned the camera.
void SmoothCam::LateUpdate() {
  if (!myT) return;
  TakeOffShake();
  ObserveBike();
  ProbeGround();
  SetUpView();
  _index = index;
  if (target && lookat) {
    if (index == 1)
      smoothFollow1(_index, time, _distance, _height);
    else if (index == 2)
      smoothFollow2(_index, time, _distance, _height);
    else
      smoothFollow(_index, time, _distance, _height);
  }
  LayOnShake();
  camTimer = std::max(camTimer - engine().time().deltaTime, 0.0f);
}

// The followed bike this frame: its speed sets the chase views' width, its
// body's jolts and landings the shake.
void SmoothCam::ObserveBike() {
  const float dt = engine().time().deltaTime;
  const MBike* b = bike.get();
  const float kmh = b ? b->bikeSpeed : 0.0f;
  // Eased in every view, so a switch to a chase view finds the width up to date; 80 km/h aims at
  // 65 + 0.16 * 60 = 74.6 degrees.
  chaseFov_ =
      SmoothDamp(chaseFov_, ChaseFieldOfView(feel, kmh), chaseFovVelocity_, feel.fovDamp, kInfinity, dt);
  if (!b || !b->rb || b->crashed) return;
  WheelHit hit;
  bool grounded = false;
  // The rear wheel is asked first, and the test stops at the first contact, so `hit` keeps that
  // wheel's normal.
  for (const WheelCollider* w : {b->coll_rearWheel.get(), b->coll_frontWheel.get()})
    if (!grounded && w && w->GetGroundHit(hit)) grounded = true;
  shake.Observe(feel, b->rb->velocity(), grounded, grounded ? hit.normal : Vec3(0, 1, 0), dt);
}

// The shake goes on after the follow and comes off before the next one, so
// the follow's damping never chases it.
void SmoothCam::LayOnShake() {
  shakeOffset_ = Vec3(0.0f);
  // The offset is already zero here, so the next TakeOffShake has nothing to remove.
  if (index == 3) return;
  const float share = index == 0 ? feel.headShare : 1.0f;
  shakeOffset_ = shake.Offset(myT->rotation(), engine().time().time) * share;
  myT->SetPosition(myT->position() + shakeOffset_);
}

void SmoothCam::TakeOffShake() {
  // Subtracts exactly what was added, so code that places the camera between frames would find it
  // shifted by the last offset.
  if (shakeOffset_ != Vec3(0.0f)) myT->SetPosition(myT->position() - shakeOffset_);
  shakeOffset_ = Vec3(0.0f);
}

void SmoothCam::smoothFollow(int viewIndex, float smoothTime, float distance, float height) {
  const Vec3 o(0.0f, height, distance);
  const Vec3 tp = target->position();
  Vec3 goal;
  if (viewIndex == 0) {
    goal = tp + target->rotation() * o;
    x = goal.x - tp.x;
    z = goal.z - tp.z;
  } else {
    // World axes, unlike the head view, so the camera stays overhead however the bike lies.
    goal = tp + o;
  }
  myT->SetPosition(
      SmoothDamp(myT->position(), goal, velocity, smoothTime, kInfinity, engine().time().deltaTime));
  const Vec3 l = lookat->position();
  myT->LookAt(Vec3(l.x - x, l.y + 0.5f, l.z - z));
}

void SmoothCam::smoothFollow1(int, float smoothTime, float distance, float height) {
  chaseFollow({angleRatio1, x1Damp, y1Damp, Rot1Damp, kInfinity, false}, smoothTime, distance, height);
}

void SmoothCam::smoothFollow2(int, float smoothTime, float distance, float height) {
  chaseFollow({angleRatio2, x2Damp, y2Damp, Rot2Damp, 100.0f, true}, smoothTime, distance, height);
}

void SmoothCam::chaseFollow(const ChaseTuning& k, float smoothTime, float distance, float height) {
  const float dt = engine().time().deltaTime;
  const Vec3 tp = target->position();
  // Just x and z of the goal are used; the 2 up matters when the bike tilts, as it then swings the
  // goal sideways or along. Height comes from `height`, held at or above the mount.
  const Vec3 goal = tp + target->rotation() * Vec3(0.0f, 2.0f, distance);
  const Vec3 c = myT->position();
  const float nx = SmoothDamp(c.x, goal.x, velocity.x, k.xDamp * smoothTime, kInfinity, dt);
  const float h = std::max(height, tp.y);
  const float ny = SmoothDamp(c.y, h, velocity.y, k.yDamp * smoothTime, k.maxYSpeed, dt);
  const float nz = SmoothDamp(c.z, goal.z, velocity.z, k.xDamp * smoothTime, kInfinity, dt);
  myT->SetPosition(Vec3(nx, ny, nz));
  const Vec3 d = lookat->position() - myT->position();
  if (d != Vec3(0.0f)) targetRot = LookRotation(d);
  const Vec3 e = EulerAngles(targetRot);
  targetRot = Euler(e.x - 10.0f, e.y, e.z);
  // At rotDamp 30 a frame of 0.02 s turns 0.6 of the way; the cap keeps long frames from turning
  // past the goal.
  const float f = std::min(k.rotDamp * dt, 1.0f);
  myT->SetRotation(k.spherical ? Slerp(myT->rotation(), targetRot, f) : Nlerp(myT->rotation(), targetRot, f));
  // Roll a few per cent of the bike's lean, the sign by the side it leans to.
  const float r = EulerAngles(target->rotation()).z;
  // Euler angles run 0 to 360, so a lean of 350 counts as -10 and gives a roll of -0.3 degrees at
  // a ratio of 0.03.
  if (r >= 0.0f && r < 180.0f)
    currentTargetAngle = r * k.angleRatio;
  else if (r > 180.0f)
    currentTargetAngle = -(360.0f - r) * k.angleRatio;
  const Vec3 own = EulerAngles(myT->rotation());
  myT->SetRotation(Euler(own.x, own.y, currentTargetAngle));
}

}  // namespace moto
