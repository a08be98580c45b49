// Keyboard and controller play of the menu canvas: the bound directions
// (arrows, the stick or the pad by default) move a focus frame between the
// buttons of the page on top, the bound confirm (Return, Space, the
// controller's A) presses the focused one, the bound back (Escape, B, Start)
// presses the page's back control.
#pragma once

#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace moto {

class MenuNavigation : public Behaviour {
 public:
  Ref<GameObject> canvas;         // the menu's canvas: its pages are the children with a "card"
  Ref<RectTransform> focusFrame;  // drawn round the focused button; hidden until a key is used
  float stickThreshold = 0.5f;    // axis deflection that counts as a step
  // Asked on the main menu when the player backs out of it (Escape, the
  // phone's back button): leave the game? A page of its own, hidden.
  Ref<GameObject> exitQuestion;

  void Update() override;

  Button* focused() const { return focused_.get(); }
  // The buttons the player can reach now, in hierarchy order.
  std::vector<Button*> Reachable() const;
  // The open sub-menu page on top, or nullptr on the main menu.
  GameObject* OpenPage() const;
  // The focus after a step in `direction` (unit, y up): the nearest button
  // ahead, favouring those straight ahead.
  static Button* Step(const std::vector<Button*>& buttons, const Button* from, const Vec2& direction);

 private:
  bool Bound() const;
  Vec2 BoundDirection();
  Vec2 DirectionPressed();
  void Confirm();
  void Back();
  void ShowFrame();

  Ref<Button> focused_;
  Vec2 lastAxes_{0.0f};
};

}  // namespace moto
