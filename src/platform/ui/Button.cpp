#include "platform/ui/Button.h"

namespace moto {

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace moto
