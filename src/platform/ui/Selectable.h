// The base of everything the player presses, drags or types into: it gets
// pointer calls from the UI system (mouse, each finger and scripted presses
// alike) and shows its state through its target graphic's tint.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace moto {

class Canvas;

struct PointerEvent {
  int pointerId = 0;          // -1 the mouse, fingers by their id, scripts below -1000
  Vec2 position{0.0f};        // canvas units, y up
  Vec2 screenPosition{0.0f};  // pixels, y down
};

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  // Tinted by the state; empty: the graphic on the same object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  // Released over the element it was pressed on.
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}

  // Held by at least one pointer (a finger, the mouse, a script).
  bool isPressed() const { return pressCount_ > 0; }
  int pressCount() const { return pressCount_; }
  Graphic* graphic() const;
  void ApplyTint() const;

 private:
  friend class UISystem;
  int pressCount_ = 0;
};

}  // namespace moto
