/*
 * Pointer clicks and direct calls share Press, which ignores an inactive or non-interactable
 * button.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace moto {

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace moto
