// The race's on-screen controls: buttons that hold a virtual axis at a value
// or a virtual button down (throttle, brake, left, right, restart, camera),
// and a joystick that gives both axes. Each finger holds its own control, so
// steering and throttle work together; the UI system adds up what all of
// them hold and hands it to Input as the source "onscreen".
#pragma once

#include <map>
#include <string>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace moto {

class OnScreenControl : public Selectable {
 public:
  // What this control holds this frame.
  virtual void Contribute(std::map<std::string, float>& axes, std::map<std::string, bool>& buttons) const = 0;
};

class OnScreenButton : public OnScreenControl {
 public:
  std::string axis;        // "Vertical" or "Horizontal"; "" for none
  float axisValue = 1.0f;  // held value, -1 .. 1
  std::string button;      // "Fire1" or "Jump"; "" for none

  void Contribute(std::map<std::string, float>& axes, std::map<std::string, bool>& buttons) const override;
};

class OnScreenJoystick : public OnScreenControl {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Ref<RectTransform> handle;  // moved with the finger, back to the centre on release
  float deadZone = 0.1f;      // fraction of the radius that reads 0

  // -1 .. 1 on each axis (y up); zero when released.
  Vec2 value() const { return value_; }
  void OnPointerDown(const PointerEvent& e) override { Follow(e); }
  void OnDrag(const PointerEvent& e) override { Follow(e); }
  void OnPointerUp(const PointerEvent& e) override;
  void Contribute(std::map<std::string, float>& axes, std::map<std::string, bool>& buttons) const override;

 private:
  void Follow(const PointerEvent& e);
  void Place();
  Vec2 value_{0.0f};
};

}  // namespace moto
