// A menu element that swings from side to side: it eases towards one end,
// and once nine tenths of the way across it turns for the other.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class LeftRight : public Behaviour {
 public:
  Ref<RectTransform> Me;     // the element moved
  float x = 0.0f;            // canvas units: half the swing's width
  float damp = 0.0f;         // fraction of the remaining way covered per frame
  float targetx = 0.0f;      // the end swung towards
  Ref<RectTransform> trans;  // own rectangle, on this object unless set
  float deltax = 0.0f;       // canvas units from the start position
  Vec2 curpos{0.0f};         // anchored position at the start

  // How far across the swing turns back.
  static constexpr float kTurn = 0.9f;

  void Start() override;
  void Update() override;
  // t of v between a and b, clamped to 0..1 (0 when a == b).
  static float InverseLerp(float a, float b, float v);
};

}  // namespace moto
