// The race button's pulse: the button swells from scale 1 to 1.4 and back,
// once when it appears and again each time it is pressed between pulses.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class animbutton : public Behaviour {
 public:
  float hiz = 0.2f;         // scale units per second
  Ref<RectTransform> rect;  // on this object unless set
  float x = 1.0f;           // current scale
  bool inc = true;          // growing
  bool dec = false;         // shrinking

  static constexpr float kPeak = 1.4f;
  static constexpr float kRest = 1.0f;

  animbutton();
  void Start() override;
  void Update() override;
  // Bound to the button's press: a new pulse only once the last has ended.
  void racebutton();
};

}  // namespace moto
