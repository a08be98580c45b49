// The race's chase camera on "MovingCamera": a head view from the rider's
// eyes (0), two damped chase views behind the bike (1, 2) and a crash view
// from above (3). The player cycles 0-2 with "Jump"; "cameraIndex" keeps it.
#pragma once
#include <cstdint>

#include "bike/RaceFacts.h"
#include "bike/controlHub.h"
#include "common/Layers.h"
#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace moto {

class SmoothCam : public BikeCamera {
 public:
  Ref<Text> camText;
  Vec2 textPos{0.82f, 5.12f};
  float x = 0.0f, z = 0.0f;
  Ref<Camera> myCam;
  float angleRatio1 = 0.03f, distance1 = 1.7f, height1 = 1.7f, x1Damp = 1.5f, y1Damp = 1.5f, Rot1Damp = 30.0f;
  float angleRatio2 = 0.03f, distance2 = 0.8f, height2 = 1.5f, x2Damp = 1.2f, y2Damp = 1.5f, Rot2Damp = 30.0f;
  Ref<Transform> myT;
  Ref<Transform> target, lookat;
  Quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};
  float _distance = 0.0f, _height = 0.0f;
  float camTimer = 0.0f;
  Vec3 velocity{0.0f};
  float time = 0.0f;
  Ref<GameObject> camLocation0, camLocation1, lookLocation0, lookLocation1;
  Ref<Transform> camLoc0, camLoc1, lookLoc0, lookLoc1;
  int currentIndex = 0;
  int index = 0;
  int _index = 0;
  bool moving = true;
  bool headoff = false;
  bool motocrash = false;
  float currentTargetAngle = 0.0f;
  RaycastHit Hit;
  std::uint32_t layer1 = LayerMask(kCameraGroundLayer), layer2 = LayerMask(kGroundLayer), layerMask = 0;
  int interval = 8;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void smoothFollow(int _index, float time, float _distance, float _height);
  void smoothFollow1(int _index, float time, float _distance, float _height);
  void smoothFollow2(int _index, float time, float _distance, float _height);

 private:
  void Bind();
  void ChooseView();
  void ProbeGround();
  void SetUpView();
  // The two chase views differ only in their tuning and interpolation.
  struct ChaseTuning {
    float angleRatio, xDamp, yDamp, rotDamp, maxYSpeed;
    bool spherical;
  };
  void chaseFollow(const ChaseTuning& k, float time, float distance, float height);
  bool TakeCameraPress();

  Ref<controlHub> hub_;
  int seenPresses_ = 0;
};

}  // namespace moto
