// The trigger on the rider's bike that sorts what the rider touches: a
// respawn zone puts the bike back on the track, the finish ends the race
// for the screen, and anything else touched faster than 45 km/h is a crash.
#pragma once

#include "common/Layers.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class MBike;
class oynamaEkranYonetim;

class CollisionDetection : public Behaviour {
 public:
  static constexpr float kCrashSpeed = 45.0f;  // km/h: contacts at or under it are harmless

  Ref<MBike> Motor;
  int layerMaskYolaat = 1 << kRespawnLayer;  // respawn zones
  int layerMaskFinish = 1 << kFinishLayer;   // the finish
  Ref<oynamaEkranYonetim> finishEkranYonetim;
  Ref<GameObject> genelOyunScript;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace moto
