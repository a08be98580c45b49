// The two-view race camera: a fixed mount on the bike (view 0) and a damped
// chase view (view 1) whose field of view opens with the throttle. The
// camera button glides between the mounts; a crash glides up above the
// crash point. The scene that uses it sets `setGo` and `motocrash`.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace moto {

class controlHub;

class MovingCam : public Behaviour {
 public:
  std::array<Ref<Transform>, 2> target;  // 0: looked at; 1: followed by the chase view
  Ref<Transform> crashTarget;            // "Campoint2"
  Ref<Camera> backCamera;
  bool motocrash = false;
  float distance = 4.0f, height = 1.0f;  // m
  float camTimer = 0.0f;                 // s until the camera button is taken again
  float heightDamping = 2.0f, rotationDamping = 3.0f;
  Ref<GameObject> ctrlHub;
  Ref<controlHub> outsideControls;
  Ref<GameObject> camLocation0;
  Ref<Transform> camLoc0, camLoc1;
  Ref<GameObject> crashCamObject, crashTargetObject;
  Ref<Transform> crashCamPoint;
  float time = 2.0f;  // s a glide lasts
  int currentIndex = 0;
  int index = 0;
  bool moving = true;
  bool setGo = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  enum class Glide { ToView0, ToView1, Crash };
  Coroutine GlideTo(Glide glide, float duration);
  void StartGlide(Glide glide);
  CoroutineHandle glide_;
  int seenPresses_ = 0;  // of outsideControls->cameraPresses
};

}  // namespace moto
