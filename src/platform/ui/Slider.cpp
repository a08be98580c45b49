/*
 * Turns a pointer position or a plain number into a value within the range, then moves the anchors
 * of the fill and handle to match. Both setters go through Validate. Handlers run last, so they
 * see the new value and visuals.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace moto {

float Slider::Validate(float v) const {
  if (!std::isfinite(v)) v = minValue;
  // Sorted limits let a range run backwards, since clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Validate(v);
  // Dragging within one whole step therefore does not run the handlers again.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Validate(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float Slider::CanvasXOf(float v) const {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || maxValue == minValue) return 0.0f;
  const UiRect r = rt->canvasRect();
  const float t = std::clamp((Validate(v) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
  return r.min.x + (r.max.x - r.min.x) * t;
}

void Slider::SetFromPointer(const PointerEvent& e) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!interactable || !rt) return;
  const UiRect r = rt->canvasRect();
  const float width = r.max.x - r.min.x;
  if (width <= 0.0f) return;
  // With a range of 0 to 10 and a rectangle from 100 to 300, x = 250 gives t = 0.75 and 7.5, or 8
  // with wholeNumbers.
  const float t = std::clamp((e.position.x - r.min.x) / width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = Vec2(0.0f, 0.0f);
    fill->anchorMax = Vec2(t, 1.0f);
    fill->sizeDelta = Vec2(0.0f);
    fill->anchoredPosition = Vec2(0.0f);
  }
  if (RectTransform* handle = handleRect.get()) {
    // sizeDelta is left alone here, so the handle keeps its own width.
    handle->anchorMin = Vec2(t, 0.0f);
    handle->anchorMax = Vec2(t, 1.0f);
    handle->anchoredPosition = Vec2(0.0f);
  }
}

}  // namespace moto
