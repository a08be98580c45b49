#include "menu/MenuNavigation.h"

#include <cmath>
#include <limits>

#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"

namespace moto {

namespace {

void CollectButtons(const Transform& t, std::vector<Button*>& out, const Transform* skipPages) {
  for (const Transform* c : t.children()) {
    GameObject& go = c->gameObject();
    if (!go.activeInHierarchy()) continue;
    // On the main menu the pages (and the shield) are not part of it.
    if (skipPages && (go.transform().Find(objectnames::kCard) || go.name() == objectnames::kShield)) continue;
    if (Button* b = go.GetComponent<Button>(); b && b->interactable) out.push_back(b);
    CollectButtons(*c, out, nullptr);
  }
}

Vec2 Centre(const Button& b) {
  const RectTransform* rt = b.GetComponent<RectTransform>();
  return rt ? rt->canvasRect().center() : Vec2(0.0f);
}

}  // namespace

GameObject* MenuNavigation::OpenPage() const {
  if (!canvas) return nullptr;
  GameObject* top = nullptr;
  for (const Transform* c : canvas->transform().children())
    if (c->gameObject().activeSelf() && c->Find(objectnames::kCard)) top = &c->gameObject();
  return top;
}

std::vector<Button*> MenuNavigation::Reachable() const {
  std::vector<Button*> out;
  if (!canvas) return out;
  if (GameObject* page = OpenPage())
    CollectButtons(page->transform(), out, nullptr);
  else
    CollectButtons(canvas->transform(), out, &canvas->transform());
  return out;
}

// Distance along the step plus twice the sideways offset: a button straight
// ahead wins over a nearer one off to the side.
Button* MenuNavigation::Step(const std::vector<Button*>& buttons, const Button* from, const Vec2& direction) {
  if (!from) return buttons.empty() ? nullptr : buttons.front();
  const Vec2 origin = Centre(*from);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == from) continue;
    const Vec2 d = Centre(*b) - origin;
    const float ahead = d.x * direction.x + d.y * direction.y;
    if (ahead <= 1.0f) continue;
    const float side = std::fabs(d.x * direction.y - d.y * direction.x);
    const float score = ahead + 2.0f * side;
    if (score < bestScore) bestScore = score, best = b;
  }
  return best ? best : const_cast<Button*>(from);
}

void MenuNavigation::Update() {
  const std::vector<Button*> buttons = Reachable();
  bool stillThere = false;
  for (Button* b : buttons) stillThere = stillThere || b == focused_.get();
  if (!stillThere) focused_ = Ref<Button>();
  const Vec2 step = DirectionPressed();
  if (step != Vec2(0.0f)) {
    Button* next =
        focused_ ? Step(buttons, focused_.get(), step) : (buttons.empty() ? nullptr : buttons.front());
    focused_ = next ? Ref<Button>(*next) : Ref<Button>();
  }
  Input& in = engine().input();
  if (Bound()) {
    if (in.GetButtonDown(ActionButton(Action::MenuConfirm))) Confirm();
    // Escape stays the way back whatever is bound: the phone's back button reads as it.
    if (in.GetButtonDown(ActionButton(Action::MenuBack)) || in.GetKeyDown(KeyCode::Escape)) Back();
  } else {
    if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter) ||
        in.GetKeyDown(KeyCode::Space) || in.GetButtonDown("Submit"))
      Confirm();
    if (in.GetKeyDown(KeyCode::Escape)) Back();
  }
  ShowFrame();
}

// With the input system the player's bindings say which keys and controller
// inputs move and press; without it (a bare engine) the fixed keys do.
bool MenuNavigation::Bound() const { return engine().GetSystem<InputSystem>() != nullptr; }

// One step per press of a bound direction.
Vec2 MenuNavigation::BoundDirection() {
  Input& in = engine().input();
  if (in.GetButtonDown(ActionButton(Action::MenuUp))) return Vec2(0.0f, 1.0f);
  if (in.GetButtonDown(ActionButton(Action::MenuDown))) return Vec2(0.0f, -1.0f);
  if (in.GetButtonDown(ActionButton(Action::MenuLeft))) return Vec2(-1.0f, 0.0f);
  if (in.GetButtonDown(ActionButton(Action::MenuRight))) return Vec2(1.0f, 0.0f);
  return Vec2(0.0f);
}

// One step per key press or per push of the stick past the threshold.
Vec2 MenuNavigation::DirectionPressed() {
  if (Bound()) return BoundDirection();
  Input& in = engine().input();
  if (in.GetKeyDown(KeyCode::UpArrow)) return Vec2(0.0f, 1.0f);
  if (in.GetKeyDown(KeyCode::DownArrow)) return Vec2(0.0f, -1.0f);
  if (in.GetKeyDown(KeyCode::LeftArrow)) return Vec2(-1.0f, 0.0f);
  if (in.GetKeyDown(KeyCode::RightArrow)) return Vec2(1.0f, 0.0f);
  const Vec2 axes(in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical"));
  Vec2 step(0.0f);
  for (int i = 0; i < 2; ++i)
    if (std::fabs(axes[i]) > stickThreshold && std::fabs(lastAxes_[i]) <= stickThreshold)
      step[i] = axes[i] > 0.0f ? 1.0f : -1.0f;
  lastAxes_ = axes;
  if (step.x != 0.0f && step.y != 0.0f) step.x = 0.0f;
  return step;
}

void MenuNavigation::Confirm() {
  if (focused_) {
    Button* b = focused_.get();
    b->Press();
  }
}

// The page's back control: one level up, as a phone's back button goes; on
// the main menu it asks whether to leave the game.
void MenuNavigation::Back() {
  GameObject* page = OpenPage();
  if (!page) {
    if (exitQuestion) exitQuestion->SetActive(true);
    focused_ = Ref<Button>();
    return;
  }
  if (Transform* back = page->transform().Find("card/back"))
    if (Button* b = back->gameObject().GetComponent<Button>()) b->Press();
  focused_ = Ref<Button>();
}

void MenuNavigation::ShowFrame() {
  if (!focusFrame) return;
  Button* b = focused_.get();
  focusFrame->gameObject().SetActive(b != nullptr);
  if (!b) return;
  const RectTransform* rt = b->GetComponent<RectTransform>();
  if (!rt) return;
  const UiRect r = rt->canvasRect();
  constexpr float kBorder = 8.0f;  // canvas units round the button
  focusFrame->anchoredPosition = r.min - Vec2(kBorder);
  focusFrame->sizeDelta = r.size() + Vec2(2.0f * kBorder);
}

}  // namespace moto
