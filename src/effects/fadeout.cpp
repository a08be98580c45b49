/*
 * Raises the panel's alpha each frame from its current value, leaving the other channels alone and
 * stopping at 1.
 */
#include "effects/fadeout.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace moto {

void fadeout::Start() {
  if (!panel) panel = GetComponent<Image>();
  if (Image* p = panel.get()) alpha = p->color.a;
}

void fadeout::Update() {
  Image* p = panel.get();
  if (!p) return;
  color = p->color;
  color.a = std::min(1.0f, color.a + kRate * engine().time().deltaTime);
  p->color = color;
}

}  // namespace moto
