// The camera after the player's finish: the chase camera lets go and this
// one circles the player's bike slowly from the side at rider height. It
// frames the bike and rider in the screen's free side beside the result
// card (turning away from the bike by as much as that takes, and standing
// back until the bike fits), not behind it.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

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
  Ref<RectTransform> card;       // the result card; empty: the bike in the middle
  float distance = 4.6f;         // m from the bike
  float height = 1.5f;           // m above the bike's origin
  float lookHeight = 0.8f;       // m: the aim point above the bike's origin
  float turnRate = 14.0f;        // degrees per second of real time
  float settleTime = 0.6f;       // s: smooth time of the move from the chase view
  float fieldOfView = 50.0f;     // degrees
  float groundClearance = 0.6f;  // m the camera keeps above the ground below it
  float bikeLength = 2.4f;       // m of bike and rider to fit across the free side
  float maxDistance = 10.0f;     // m

  // Where the bike goes across the screen, 0 left .. 1 right, and the
  // share of the screen's width it has there: the middle of the wider free
  // side beside the card (the whole screen's middle without one).
  struct Frame {
    float x = 0.5f, width = 1.0f;
  };
  static Frame FreeSide(float cardLeft, float cardRight, float screenWidth);

  // Where the circling starts from: the camera's own spot, or, when that is
  // within the rider's reach (the head view), the chase spot behind and
  // above the bike, so that the move to the side never passes through the
  // rider's body.
  static Vec3 StartPoint(const Vec3& camera, const Vec3& bike, const Vec3& bikeForward, float distance,
                         float height);
  static constexpr float kRiderReach = 1.6f;  // m from the bike's origin

  void LateUpdate() override;

 private:
  bool circling_ = false;
  float angle_ = 0.0f;  // degrees about the bike, 0 = its right side
  Vec3 velocity_{0.0f};
  float turn_ = 0.0f;  // degrees the view is turned from the bike, eased
};

}  // namespace moto
