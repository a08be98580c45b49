// Fits a camera's picture to a 16:10 frame in the middle of the screen,
// with black bars above and below on narrower screens and at the sides on
// wider ones. Set once, when the camera's object comes alive.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace moto {

class letterbox : public Behaviour {
 public:
  // Width over height of the picture kept whole.
  static constexpr float kAspect = 1.6f;

  void Awake() override;
  // The viewport (fractions of the screen) for a screen of this size.
  static Rect ViewportFor(const Screen& screen);
};

}  // namespace moto
