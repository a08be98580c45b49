/*
 * Picks one tint for the element's graphic from its state: disabled wins over pressed, pressed
 * over normal, and without a graphic nothing happens.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"

namespace moto {

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyTint() const {
  Graphic* g = graphic();
  if (!g) return;
  if (!interactable)
    g->SetTint(colors.disabledColor);
  else if (isPressed())
    g->SetTint(colors.pressedColor);
  else
    g->SetTint(colors.normalColor);
}

}  // namespace moto
