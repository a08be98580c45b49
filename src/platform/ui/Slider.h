// A horizontal slider: a value in a range, set by pressing or dragging along
// its rectangle; its fill and handle follow the value.
#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace moto {

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;    // stretched from the left to the value
  Ref<RectTransform> handleRect;  // centred on the value
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (rounded with wholeNumbers); the handlers run when it changed.
  void SetValue(float v);
  // The same without running the handlers (a menu showing a stored setting).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  // The canvas position (x) of a value along the slider's rectangle.
  float CanvasXOf(float v) const;

  void Awake() override { UpdateVisuals(); }
  void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
  void OnDrag(const PointerEvent& e) override { SetFromPointer(e); }

 private:
  float Validate(float v) const;
  void SetFromPointer(const PointerEvent& e);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace moto
