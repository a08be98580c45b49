/*
 * Swings a UI rectangle sideways around its starting anchored position, easing an offset towards
 * one end and flipping the target's sign near it.
 */
#include "effects/LeftRight.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace moto {

float LeftRight::InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

void LeftRight::Start() {
  if (!trans) trans = GetComponent<RectTransform>();
  targetx = x;
  if (RectTransform* t = trans.get()) curpos = t->anchoredPosition;
}

void LeftRight::Update() {
  // With x = 100 the turn comes at offset 80, as (80 + 100) / 200 = 0.9; a negative target works
  // alike, both differences changing sign.
  if (InverseLerp(-targetx, targetx, deltax) < kTurn)
    deltax += (targetx - deltax) * damp;
  else
    targetx = -targetx;
  if (RectTransform* m = Me.get()) m->anchoredPosition = curpos + Vec2(deltax, 0.0f);
}

}  // namespace moto
