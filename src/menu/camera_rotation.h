// The menu camera: it stands at its starting pose over the track, and at
// the garage corner while the garage is open (its overview or one of its
// rider and bike tabs).
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace moto {

class garageMenu;

class camera_rotation : public Behaviour {
 public:
  Ref<moto::garageMenu> garage;         // the component of "garageMenu", found at set-up
  Vec3 start{0.0f};                     // the starting position
  Quat basrot{1.0f, 0.0f, 0.0f, 0.0f};  // the starting rotation
  Ref<GameObject> garageMenu;           // the scene object "garageMenu"
  Ref<Transform> camPos1;               // the garage pose

  void Start() override;
  void LateUpdate() override;
};

}  // namespace moto
