// The camera after the player's finish: the chase camera lets go and this
// one circles the player's bike slowly from the side at rider height, so
// the result card shows over the bike and rider rather than over the view
// from the rider's head (or the fallen rider in front of the lens).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace moto {

class SmoothCam;
class oynamaEkranYonetim;
class oyunBaslangicV0;

class FinishCamera : public Behaviour {
 public:
  Ref<oynamaEkranYonetim> screen;  // its `isFinish` starts the circling
  Ref<oyunBaslangicV0> opening;    // holds the player's bike
  Ref<SmoothCam> chase;
  Ref<Camera> camera;
  float distance = 4.6f;         // m from the bike
  float height = 1.5f;           // m above the bike's origin
  float lookHeight = 0.8f;       // m: the aim point above the bike's origin
  float turnRate = 14.0f;        // degrees per second of real time
  float settleTime = 0.6f;       // s: smooth time of the move from the chase view
  float fieldOfView = 50.0f;     // degrees
  float groundClearance = 0.6f;  // m the camera keeps above the ground below it

  void LateUpdate() override;

 private:
  bool circling_ = false;
  float angle_ = 0.0f;  // degrees about the bike, 0 = its right side
  Vec3 velocity_{0.0f};
};

}  // namespace moto
