// Keeps a UI element at a fixed offset from another's anchored position, so
// a control that is not the other's child (it keeps its own place in the
// keyboard's order) still moves with it: the Profile button with the top bar.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class FollowsRect : public Behaviour {
 public:
  Ref<RectTransform> target;
  Vec2 offset{0.0f};  // canvas units from the target's anchored position (both share an anchor)

  // After the frame's work, so the target's move of this frame is followed.
  void LateUpdate() override {
    RectTransform* self = GetComponent<RectTransform>();
    if (target && self) self->anchoredPosition = target->anchoredPosition + offset;
  }
};

}  // namespace moto
