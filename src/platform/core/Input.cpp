/*
 * Turns device reports into the state that game code queries each frame. The Set, Begin, Move and
 * End calls record edges, touches and per-source contributions, and the queries here read them but
 * answer with nothing while a hold is on. NewFrame must run before the frame's reports, because it
 * wipes the one-frame flags, the scroll and the text. Feeding goes on during a hold, so the held
 * state is current when the hold ends.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cmath>

namespace moto {

namespace {
bool Finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
const std::vector<Touch> kNoTouches;
const std::string kNoText;
}  // namespace

void Input::Edge::Set(bool down) {
  // Only a change of state raises a flag, so a repeated "down" from a held key is not a second
  // press. The flags stay up until NewFrame, so a press and release within one frame leave both
  // set with held false.
  if (down && !held) pressed = true;
  if (!down && held) released = true;
  held = down;
}

void Input::NewFrame() {
  for (Edge& k : keys_) k.pressed = k.released = false;
  for (Edge& m : mouseButtons_) m.pressed = m.released = false;
  for (auto& [name, b] : buttons_) b.pressed = b.released = false;
  mouseScroll_ = 0.0f;
  inputString_.clear();
  // Ageing runs before the let-go test, so a touch that read Ended last frame no longer keeps the
  // hold. The mouse edges are already cleared too, which hides the release that closed the layer.
  AgeTouches();
  if (lettingGo_ && touches_.empty() &&
      std::none_of(std::begin(mouseButtons_), std::end(mouseButtons_), [](const Edge& m) { return m.held; }))
    holding_ = lettingGo_ = false;
}

const std::vector<Touch>& Input::touches() const { return holding_ ? kNoTouches : touches_; }
const std::string& Input::inputString() const { return holding_ ? kNoText : inputString_; }

void Input::AgeTouches() {
  // Finished touches must go before the deferred ends are applied, or a quick tap would be erased
  // before its Ended could be read.
  std::erase_if(touches_, [](const Touch& t) { return Finished(t); });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  for (const Touch& end : deferredTouchEnds_)
    if (Touch* t = FindTouch(end.fingerId)) *t = end;
  deferredTouchEnds_.clear();
}

// The pointer goes into touches_, so it is good only until a touch is added or erased.
Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::BeginTouch(int fingerId, const Vec2& position) {
  if (Touch* t = FindTouch(fingerId); t && !Finished(*t)) {
    t->position = position;  // a second "down" for a finger already down: keep one touch
    return;
  }
  touches_.push_back(Touch{fingerId, position, TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, const Vec2& position) {
  Touch* t = FindTouch(fingerId);
  if (!t || Finished(*t)) return;
  t->position = position;
  // A finger that moves in its first frame keeps Began, so its start can still be read; only the
  // position follows.
  if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
}

void Input::EndTouch(int fingerId, const Vec2& position, bool canceled) {
  Touch* t = FindTouch(fingerId);
  if (!t || Finished(*t)) return;
  const TouchPhase end = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  // Overwriting Began here would hide the tap's start from this frame's readers, so the end waits
  // for AgeTouches.
  if (t->phase == TouchPhase::Began) {
    t->position = position;
    deferredTouchEnds_.push_back(Touch{fingerId, position, end});
    return;
  }
  t->position = position;
  t->phase = end;
}

bool Input::GetKey(KeyCode key) const { return !holding_ && keys_[static_cast<int>(key)].held; }
bool Input::GetKeyDown(KeyCode key) const { return !holding_ && keys_[static_cast<int>(key)].pressed; }
bool Input::GetKeyUp(KeyCode key) const { return !holding_ && keys_[static_cast<int>(key)].released; }

void Input::SetKey(KeyCode key, bool down) {
  // None and out-of-range codes are dropped, which keeps the write inside keys_.
  if (key > KeyCode::None && key < KeyCode::Count) keys_[static_cast<int>(key)].Set(down);
}

bool Input::GetMouseButton(int b) const { return !holding_ && b >= 0 && b < 3 && mouseButtons_[b].held; }
bool Input::GetMouseButtonDown(int b) const {
  return !holding_ && b >= 0 && b < 3 && mouseButtons_[b].pressed;
}
bool Input::GetMouseButtonUp(int b) const {
  return !holding_ && b >= 0 && b < 3 && mouseButtons_[b].released;
}

void Input::SetMouseButton(int b, bool down) {
  if (b >= 0 && b < 3) mouseButtons_[b].Set(down);
}

float Input::Strongest(std::string_view axis, float AxisValue::*field) const {
  auto it = axes_.find(axis);
  if (holding_ || it == axes_.end()) return 0.0f;
  // Magnitudes are compared but the sign is kept: contributions of 0.4 and -0.9 read -0.9. On a
  // tie the first source in name order wins.
  float best = 0.0f;
  for (const auto& [source, v] : it->second)
    if (std::fabs(v.*field) > std::fabs(best)) best = v.*field;
  return best;
}

float Input::GetAxis(std::string_view axis) const { return Strongest(axis, &AxisValue::value); }
float Input::GetAxisRaw(std::string_view axis) const { return Strongest(axis, &AxisValue::raw); }

void Input::SetAxis(std::string_view axis, std::string_view source, float value, float raw) {
  auto it = axes_.find(axis);
  if (it == axes_.end()) it = axes_.emplace(std::string(axis), SourceMap{}).first;
  // A non-finite reading becomes 0, not an end stop: infinity gives 0 while 1.5 gives 1.
  auto clamp = [](float v) { return std::isfinite(v) ? (v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v)) : 0.0f; };
  auto s = it->second.find(source);
  if (s == it->second.end()) s = it->second.emplace(std::string(source), AxisValue{}).first;
  s->second = {clamp(value), clamp(raw)};
}

bool Input::GetButton(std::string_view button) const {
  auto it = buttons_.find(button);
  return !holding_ && it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view button) const {
  auto it = buttons_.find(button);
  return !holding_ && it != buttons_.end() && it->second.pressed;
}

bool Input::GetButtonUp(std::string_view button) const {
  auto it = buttons_.find(button);
  return !holding_ && it != buttons_.end() && it->second.released;
}

void Input::SetButton(std::string_view button, std::string_view source, bool down) {
  auto it = buttonSources_.find(button);
  if (it == buttonSources_.end()) it = buttonSources_.emplace(std::string(button), ButtonSources{}).first;
  auto s = it->second.find(source);
  if (s == it->second.end()) s = it->second.emplace(std::string(source), false).first;
  s->second = down;
  // The edge sees only the combined state. If two sources hold the button and one lets go, nothing
  // is released; that comes when the last one lets go.
  bool any = false;
  for (const auto& [name, held] : it->second) any = any || held;
  auto b = buttons_.find(button);
  if (b == buttons_.end()) b = buttons_.emplace(std::string(button), Edge{}).first;
  b->second.Set(any);
}

void Input::ClearSource(std::string_view source) {
  for (auto& [axis, sources] : axes_)
    if (auto s = sources.find(source); s != sources.end()) sources.erase(s);
  // Going through SetButton raises the release edge if no other source holds the button. The entry
  // stays with false, so the map being walked does not change shape.
  for (auto& [button, sources] : buttonSources_)
    if (auto s = sources.find(source); s != sources.end() && s->second) SetButton(button, source, false);
}

}  // namespace moto
