// A full-screen panel that fades in to opaque at half its alpha per second
// (from transparent, two seconds): the race's closing curtain.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace moto {

class fadeout : public Behaviour {
 public:
  Ref<Image> panel;    // on this object unless set
  float alpha = 0.0f;  // the panel's alpha when the scene started
  Color color;         // the panel's colour as last written

  // Alpha gained per second of game time.
  static constexpr float kRate = 0.5f;

  void Start() override;
  void Update() override;
};

}  // namespace moto
