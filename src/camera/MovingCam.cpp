/*
 * Moves a camera between a mounted view, a damped chase view and a slow rise over the crash point.
 * Update turns the outside flags and the camera button into a glide, which steps the camera at the
 * end of the frame; LateUpdate places it once the glide is over. The `moving` flag divides the
 * two: while it is set, LateUpdate leaves the camera's place and field of view alone.
 */
#include "camera/MovingCam.h"

#include "bike/controlHub.h"
#include "common/Interp.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"

namespace moto {

void MovingCam::Start() {
  if (!ctrlHub) ctrlHub = engine().Find(objectnames::kGameScenario);  // unless the scene handed it over
  if (ctrlHub && !outsideControls) outsideControls = ctrlHub->GetComponent<controlHub>();
}

void MovingCam::Update() {
  // The camera button's presses since the last frame, as the bike's fixed
  // steps took them; a press the camera cannot follow now is dropped.
  const int presses = outsideControls ? outsideControls->cameraPresses : 0;
  const bool pressed = presses > seenPresses_;
  seenPresses_ = presses;
  if (setGo) {
    if (GameObject* p2 = engine().Find("Campoint2")) {
      crashCamObject = crashTargetObject = p2;
      crashCamPoint = crashTarget = &p2->transform();
    }
    if (GameObject* p0 = engine().Find(objectnames::kCampoint0)) {
      camLocation0 = p0;
      camLoc0 = &p0->transform();
    }
    const Ref<Transform>& mount = index == 0 ? camLoc0 : camLoc1;
    if (mount) transform().SetPositionAndRotation(mount->position(), mount->rotation());
    currentIndex = index;
    moving = false;
    setGo = false;
  }
  // The glide restarts on every frame the flag is set, so its duration counts from the last of
  // them; currentIndex still holds the view to return to.
  if (motocrash) {
    camTimer = 1.0f;
    moving = true;
    StartGlide(Glide::Crash);
    return;
  }
  if (!pressed || camTimer != 0.0f) return;
  camTimer = 1.0f;
  index = index == 0 ? 1 : 0;
  moving = true;
  StartGlide(index == 1 ? Glide::ToView1 : Glide::ToView0);
}

void MovingCam::StartGlide(Glide glide) {
  // Two live glides would both move the camera; the new one also clears the `moving` flag that a
  // stopped one leaves set.
  StopCoroutine(glide_);
  glide_ = StartCoroutine(GlideTo(glide, time));
}

// Each glide step runs at the end of the frame until `duration` has passed.
Coroutine MovingCam::GlideTo(Glide glide, float duration) {
  const int view = glide == Glide::ToView0 ? 0 : (glide == Glide::ToView1 ? 1 : 2);
  if (view == currentIndex || duration <= 0.0f) {
    moving = false;
    co_return;
  }
  if (glide != Glide::Crash) currentIndex = view;
  for (float elapsed = 0.0f; elapsed < duration; elapsed += engine().time().deltaTime) {
    co_await EndOfFrame{};
    Transform& me = transform();
    if (glide == Glide::Crash) {
      // Closes 0.2 % of the remaining gap per frame: from 10 m away the first step is 2 cm.
      if (crashCamPoint)
        me.SetPosition(Lerp(me.position(), crashCamPoint->position() + Vec3(0, 4, 0), 0.002f));
      if (crashTarget) me.LookAt(*crashTarget);
      continue;
    }
    const Ref<Transform>& mount = glide == Glide::ToView1 ? camLoc1 : camLoc0;
    if (!mount) break;
    if (glide == Glide::ToView0 && mount->position().z - me.position().z < 0.1f) {
      me.SetPosition(mount->position());
      break;
    }
    me.SetPosition(Lerp(me.position(), mount->position(), 0.1f));
    if (target[0]) me.LookAt(*target[0]);
  }
  moving = false;
}

void MovingCam::LateUpdate() {
  const float dt = engine().time().deltaTime;
  camTimer = std::max(camTimer - dt, 0.0f);
  if (backCamera && currentIndex == 1 && !moving) {
    float fov = backCamera->fieldOfView + (outsideControls ? outsideControls->Vertical : 0.0f) * 20.0f * dt;
    fov = Clamp(fov, 50.0f, 85.0f);
    // Full throttle adds 20 degrees a second and this pull towards 60 takes 10 back: at dt 0.02,
    // 70 becomes 70.4, then 70.2.
    if (fov < 60.0f) fov += 10.0f * dt;
    if (fov > 60.0f) fov -= 10.0f * dt;
    backCamera->fieldOfView = fov;
  }
  if (backCamera && currentIndex == 0 && !moving) backCamera->fieldOfView = 65.0f;
  const std::size_t t = currentIndex == 1 ? 1 : 0;
  if (currentIndex > 1 || !target[t]) return;
  Transform& me = transform();
  if (currentIndex == 0 && !moving && camLoc0) {
    me.SetPositionAndRotation(camLoc0->position(), camLoc0->rotation());
    if (target[0]) me.LookAt(*target[0]);
  } else if (currentIndex == 1 && !moving) {
    const float wantedYaw = target[1]->eulerAngles().y;
    const float wantedHeight = target[1]->position().y + height;
    const float yaw = LerpAngle(me.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float y = Lerp(me.position().y, wantedHeight, heightDamping * dt);
    // Yaw and height lag behind but the horizontal distance does not: the camera sits `distance`
    // behind the target along its own damped yaw.
    Vec3 p = target[1]->position() - (Euler(0, yaw, 0) * kForward) * distance;
    p.y = y;
    me.SetPosition(p);
    if (target[0]) me.LookAt(*target[0]);
  }
}

}  // namespace moto
