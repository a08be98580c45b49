#include "platform/core/Input.h"

#include <cmath>

namespace moto {

void Input::Edge::Set(bool down) {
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
}

bool Input::GetKey(KeyCode key) const { return keys_[static_cast<int>(key)].held; }
bool Input::GetKeyDown(KeyCode key) const { return keys_[static_cast<int>(key)].pressed; }
bool Input::GetKeyUp(KeyCode key) const { return keys_[static_cast<int>(key)].released; }

void Input::SetKey(KeyCode key, bool down) {
  if (key > KeyCode::None && key < KeyCode::Count) keys_[static_cast<int>(key)].Set(down);
}

bool Input::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].held; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].pressed; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].released; }

void Input::SetMouseButton(int b, bool down) {
  if (b >= 0 && b < 3) mouseButtons_[b].Set(down);
}

float Input::GetAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  if (it == axes_.end()) return 0.0f;
  float best = 0.0f;
  for (const auto& [source, v] : it->second)
    if (std::fabs(v.value) > std::fabs(best)) best = v.value;
  return best;
}

float Input::GetAxisRaw(std::string_view axis) const {
  auto it = axes_.find(axis);
  if (it == axes_.end()) return 0.0f;
  float best = 0.0f;
  for (const auto& [source, v] : it->second)
    if (std::fabs(v.raw) > std::fabs(best)) best = v.raw;
  return best;
}

void Input::SetAxis(std::string_view axis, std::string_view source, float value, float raw) {
  auto it = axes_.find(axis);
  if (it == axes_.end()) it = axes_.emplace(std::string(axis), SourceMap{}).first;
  auto clamp = [](float v) { return std::isfinite(v) ? (v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v)) : 0.0f; };
  auto s = it->second.find(source);
  if (s == it->second.end()) s = it->second.emplace(std::string(source), AxisValue{}).first;
  s->second = {clamp(value), clamp(raw)};
}

bool Input::GetButton(std::string_view button) const {
  auto it = buttons_.find(button);
  return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view button) const {
  auto it = buttons_.find(button);
  return it != buttons_.end() && it->second.pressed;
}

bool Input::GetButtonUp(std::string_view button) const {
  auto it = buttons_.find(button);
  return it != buttons_.end() && it->second.released;
}

void Input::SetButton(std::string_view button, std::string_view source, bool down) {
  auto it = buttonSources_.find(button);
  if (it == buttonSources_.end()) it = buttonSources_.emplace(std::string(button), ButtonSources{}).first;
  auto s = it->second.find(source);
  if (s == it->second.end()) s = it->second.emplace(std::string(source), false).first;
  s->second = down;
  bool any = false;
  for (const auto& [name, held] : it->second) any = any || held;
  auto b = buttons_.find(button);
  if (b == buttons_.end()) b = buttons_.emplace(std::string(button), Edge{}).first;
  b->second.Set(any);
}

void Input::ClearSource(std::string_view source) {
  for (auto& [axis, sources] : axes_)
    if (auto s = sources.find(source); s != sources.end()) sources.erase(s);
  for (auto& [button, sources] : buttonSources_)
    if (auto s = sources.find(source); s != sources.end() && s->second) SetButton(button, source, false);
}

}  // namespace moto
