// A button: runs its handlers when pressed and released over it, and looks
// darker while held.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace moto {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEvent& e) override;
  // Runs the handlers as a press would (when interactable).
  void Press();
};

}  // namespace moto
