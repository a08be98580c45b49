#include "platform/ui/OnScreenControls.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace moto {

void OnScreenButton::Contribute(std::map<std::string, float>& axes,
                                std::map<std::string, bool>& buttons) const {
  const bool held = isPressed() && interactable;
  if (!axis.empty()) axes[axis] += held ? axisValue : 0.0f;
  if (!button.empty()) buttons[button] = buttons[button] || held;
}

// The offset from the centre in radii (half the smaller side), clamped to the
// unit circle; inside the dead zone it reads 0 so a resting thumb holds nothing.
void OnScreenJoystick::Follow(const PointerEvent& e) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || !interactable) return;
  const UiRect r = rt->canvasRect();
  const float radius = 0.5f * std::min(r.size().x, r.size().y);
  if (radius <= 0.0f) return;
  Vec2 v = (e.position - r.center()) / radius;
  const float length = glm::length(v);
  if (length > 1.0f) v /= length;
  value_ = length < deadZone ? Vec2(0.0f) : v;
  Place();
}

void OnScreenJoystick::OnPointerUp(const PointerEvent&) {
  if (pressCount() <= 1) {  // the last finger let go
    value_ = Vec2(0.0f);
    Place();
  }
}

void OnScreenJoystick::Place() {
  RectTransform* h = handle.get();
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!h || !rt) return;
  const Vec2 size = rt->rect().size();
  h->anchoredPosition = value_ * 0.5f * std::min(size.x, size.y);
}

void OnScreenJoystick::Contribute(std::map<std::string, float>& axes, std::map<std::string, bool>&) const {
  if (!horizontalAxis.empty()) axes[horizontalAxis] += value_.x;
  if (!verticalAxis.empty()) axes[verticalAxis] += value_.y;
}

}  // namespace moto
