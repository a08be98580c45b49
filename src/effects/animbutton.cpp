#include "effects/animbutton.h"

#include "platform/core/Engine.h"

namespace moto {

animbutton::animbutton() {
  Expose("racebutton", [this] { racebutton(); });
}

void animbutton::Start() {
  if (!rect) rect = GetComponent<RectTransform>();
}

// The scale shown is last frame's x; the turn at the peak already shrinks
// in the same frame.
void animbutton::Update() {
  if (RectTransform* r = rect.get()) r->SetLocalScale({x, x, 1.0f});
  const float step = hiz * engine().time().deltaTime;
  if (inc) {
    x += step;
    if (x > kPeak) {
      x = kPeak;
      inc = false;
      dec = true;
    }
  }
  if (dec) {
    x -= step;
    if (x < kRest) {
      x = kRest;
      dec = false;
    }
  }
}

void animbutton::racebutton() {
  if (!inc && !dec) inc = true;
}

}  // namespace moto
