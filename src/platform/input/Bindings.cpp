/*
 * Maps actions to keys and to controller inputs, and keeps that mapping in a JSON file. A new
 * Bindings starts from the built-in defaults, and FromJson lays whatever it can read over them, so
 * a partial file still gives a full set. Controllers have profiles by type: Pad reads one or falls
 * back to the default profile, while OwnProfile makes a type's own copy the first time it is
 * changed. Rebinding goes through Bind, which swaps inputs between actions of the same group,
 * riding or menu. ToJson and FromJson must agree on every key and name.
 */
#include "platform/input/Bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace moto {

namespace {

using Json = nlohmann::json;

// clang-format off
const char* const kActionNames[kActionCount] = {
    "throttle", "brake", "steerLeft", "steerRight", "restart", "camera", "pause",
    "menuUp", "menuDown", "menuLeft", "menuRight", "menuConfirm", "menuBack"};

// Names for the keys that are not a letter, a digit or a function key.
const std::pair<KeyCode, const char*> kKeyNames[] = {
    {KeyCode::UpArrow, "Up"}, {KeyCode::DownArrow, "Down"}, {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"}, {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"}, {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"},
    {KeyCode::Delete, "Delete"}, {KeyCode::Home, "Home"}, {KeyCode::End, "End"},
    {KeyCode::LeftShift, "Left Shift"}, {KeyCode::RightShift, "Right Shift"},
    {KeyCode::LeftControl, "Left Ctrl"}, {KeyCode::RightControl, "Right Ctrl"},
    {KeyCode::LeftAlt, "Left Alt"}, {KeyCode::RightAlt, "Right Alt"},
    {KeyCode::KeypadEnter, "Keypad Enter"}};
// clang-format on

int Index(Action a) { return static_cast<int>(a); }

PadInput Button(SDL_GameControllerButton b) { return {PadInput::Kind::Button, b}; }
// Each direction of an axis is an input of its own, so left and right on one stick can belong to
// different actions.
PadInput Plus(SDL_GameControllerAxis a) { return {PadInput::Kind::AxisPositive, a}; }
PadInput Minus(SDL_GameControllerAxis a) { return {PadInput::Kind::AxisNegative, a}; }

// The controller as it played before rebinding existed: triggers, the left
// stick and the d-pad ride; B restarts, Y changes the view, Start pauses;
// in menus A confirms and B or Start go back. (Stick y is up-positive here.)
PadProfile DefaultPad() {
  PadProfile p;
  auto set = [&p](Action a, std::vector<PadInput> v) { p.inputs[Index(a)] = std::move(v); };
  set(Action::Throttle, {Plus(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), Plus(SDL_CONTROLLER_AXIS_LEFTY),
                         Button(SDL_CONTROLLER_BUTTON_DPAD_UP)});
  set(Action::Brake, {Plus(SDL_CONTROLLER_AXIS_TRIGGERLEFT), Minus(SDL_CONTROLLER_AXIS_LEFTY),
                      Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
  set(Action::SteerLeft, {Minus(SDL_CONTROLLER_AXIS_LEFTX), Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)});
  set(Action::SteerRight, {Plus(SDL_CONTROLLER_AXIS_LEFTX), Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
  set(Action::Restart, {Button(SDL_CONTROLLER_BUTTON_B)});
  set(Action::Camera, {Button(SDL_CONTROLLER_BUTTON_Y)});
  set(Action::Pause, {Button(SDL_CONTROLLER_BUTTON_START)});
  set(Action::MenuUp, {Button(SDL_CONTROLLER_BUTTON_DPAD_UP), Plus(SDL_CONTROLLER_AXIS_LEFTY)});
  set(Action::MenuDown, {Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Minus(SDL_CONTROLLER_AXIS_LEFTY)});
  set(Action::MenuLeft, {Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Minus(SDL_CONTROLLER_AXIS_LEFTX)});
  set(Action::MenuRight, {Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Plus(SDL_CONTROLLER_AXIS_LEFTX)});
  set(Action::MenuConfirm, {Button(SDL_CONTROLLER_BUTTON_A)});
  set(Action::MenuBack, {Button(SDL_CONTROLLER_BUTTON_B), Button(SDL_CONTROLLER_BUTTON_START)});
  return p;
}

// Up, Down, Left, Right and Escape each serve a riding and a menu action; that is allowed because
// conflicts are looked for only within one group. Within a group the defaults use each key once.
std::array<std::vector<KeyCode>, kActionCount> DefaultKeys() {
  std::array<std::vector<KeyCode>, kActionCount> k;
  k[Index(Action::Throttle)] = {KeyCode::UpArrow, KeyCode::W};
  k[Index(Action::Brake)] = {KeyCode::DownArrow, KeyCode::S};
  k[Index(Action::SteerLeft)] = {KeyCode::LeftArrow, KeyCode::A};
  k[Index(Action::SteerRight)] = {KeyCode::RightArrow, KeyCode::D};
  k[Index(Action::Restart)] = {KeyCode::R};
  k[Index(Action::Camera)] = {KeyCode::C};
  k[Index(Action::Pause)] = {KeyCode::Escape};
  k[Index(Action::MenuUp)] = {KeyCode::UpArrow};
  k[Index(Action::MenuDown)] = {KeyCode::DownArrow};
  k[Index(Action::MenuLeft)] = {KeyCode::LeftArrow};
  k[Index(Action::MenuRight)] = {KeyCode::RightArrow};
  k[Index(Action::MenuConfirm)] = {KeyCode::Return, KeyCode::Space, KeyCode::KeypadEnter};
  k[Index(Action::MenuBack)] = {KeyCode::Escape};
  return k;
}

// Another action of a's group holding `item` in its list.
template <class T>
std::optional<Action> Conflict(const std::array<std::vector<T>, kActionCount>& lists, Action a,
                               const T& item) {
  for (int i = 0; i < kActionCount; ++i) {
    const Action other = static_cast<Action>(i);
    // Riding and menu actions may share an input: Escape on both Pause and MenuBack is no
    // conflict.
    if (other == a || IsMenuAction(other) != IsMenuAction(a)) continue;
    if (std::find(lists[i].begin(), lists[i].end(), item) != lists[i].end()) return other;
  }
  return std::nullopt;
}

// Gives `a` this one input and drops its others. If another action of the group held it, that
// action gets a's first input in exchange. With Throttle {Up, W} and Brake {Down, S}, binding
// Throttle to Down leaves Throttle {Down} and Brake {Up, S}, and W is free. When `a` had nothing
// to give, the other action just loses the input.
template <class T>
void Bind(std::array<std::vector<T>, kActionCount>& lists, Action a, const T& item) {
  std::vector<T>& own = lists[Index(a)];
  if (const std::optional<Action> other = Conflict(lists, a, item)) {
    std::vector<T>& theirs = lists[Index(*other)];
    std::erase(theirs, item);
    // The exchange reads a's old first input, so it has to come before the list is overwritten
    // below.
    if (!own.empty() && std::find(theirs.begin(), theirs.end(), own.front()) == theirs.end())
      theirs.insert(theirs.begin(), own.front());
  }
  own = {item};
}

// --- the file ------------------------------------------------------------------

Json TuningJson(const PadTuning& t) {
  // TuningFrom reads these same keys; a key renamed in one place only would fall back to its
  // default on loading.
  return {{"steerSensitivity", t.steerSensitivity},
          {"stickDeadZone", t.stickDeadZone},
          {"triggerDeadZone", t.triggerDeadZone},
          {"throttleOnOff", t.throttleOnOff}};
}

// A missing, non-numeric or non-finite value gives the fallback, while a finite one out of range
// is pulled to the nearest limit: a steerSensitivity of 3 becomes 2.
float Number(const Json& j, const char* key, float fallback, float lo, float hi) {
  if (!j.contains(key) || !j[key].is_number()) return fallback;
  const float v = j[key].get<float>();
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

PadTuning TuningFrom(const Json& j) {
  // Starts from the struct's own defaults, so each field the file lacks or spoils keeps its
  // default without affecting the others.
  PadTuning t;
  if (!j.is_object()) return t;
  t.steerSensitivity = Number(j, "steerSensitivity", t.steerSensitivity, 0.5f, 2.0f);
  t.stickDeadZone = Number(j, "stickDeadZone", t.stickDeadZone, 0.0f, 0.5f);
  t.triggerDeadZone = Number(j, "triggerDeadZone", t.triggerDeadZone, 0.0f, 0.5f);
  if (j.contains("throttleOnOff") && j["throttleOnOff"].is_boolean()) t.throttleOnOff = j["throttleOnOff"];
  return t;
}

// A list of names read back; unknown names are dropped, and an action the
// text leaves without a known name keeps its default.
template <class T, class FromName>
void ReadLists(const Json& j, std::array<std::vector<T>, kActionCount>& lists, FromName fromName) {
  if (!j.is_object()) return;
  for (int i = 0; i < kActionCount; ++i) {
    const char* name = kActionNames[i];
    if (!j.contains(name) || !j[name].is_array()) continue;
    std::vector<T> read;
    for (const Json& n : j[name])
      if (n.is_string())
        if (const auto v = fromName(n.get<std::string>())) read.push_back(*v);
    // An empty array counts as nothing read, so the file cannot leave an action without an input
    // this way.
    if (!read.empty()) lists[i] = std::move(read);
  }
}

}  // namespace

// Relies on the order of the enum: everything from MenuUp on is a menu action. A new riding action
// has to go before MenuUp, and kActionNames must follow the same order.
bool IsMenuAction(Action a) { return Index(a) >= Index(Action::MenuUp); }

// The four riding controls, Throttle, Brake, SteerLeft and SteerRight, have no button name, so
// callers must be ready for nullptr.
const char* ActionButton(Action a) {
  switch (a) {
    case Action::Restart:
      return "Fire1";
    case Action::Camera:
      return "Jump";
    case Action::Pause:
      return "Pause";
    case Action::MenuUp:
      return "MenuUp";
    case Action::MenuDown:
      return "MenuDown";
    case Action::MenuLeft:
      return "MenuLeft";
    case Action::MenuRight:
      return "MenuRight";
    case Action::MenuConfirm:
      return "Submit";
    case Action::MenuBack:
      return "Cancel";
    default:
      return nullptr;
  }
}

// These names are the keys in the bindings file, so changing one makes saved lists under the old
// name go unread. A value out of range gives an empty string.
const char* ActionName(Action a) {
  return Index(a) >= 0 && Index(a) < kActionCount ? kActionNames[Index(a)] : "";
}

std::optional<Action> ActionFromName(std::string_view name) {
  for (int i = 0; i < kActionCount; ++i)
    if (name == kActionNames[i]) return static_cast<Action>(i);
  return std::nullopt;
}

// The spelling used in the file, which PadInputFromName reads back: "leftx+" for a stick
// direction, "lefttrigger" for a trigger. An input SDL has no name for gives an empty string,
// which is dropped on reading.
std::string PadInputName(const PadInput& in) {
  if (in.kind == PadInput::Kind::Button) {
    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(in.index));
    return n ? n : "";
  }
  const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(in.index));
  if (!n) return "";
  // A trigger only pulls: its name alone says it.
  if (in.index == SDL_CONTROLLER_AXIS_TRIGGERLEFT || in.index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return n;
  return std::string(n) + (in.kind == PadInput::Kind::AxisPositive ? "+" : "-");
}

// Text for display only; the file uses PadInputName. kButtons is indexed by SDL's button number,
// so its order must match SDL's enum.
std::string PadInputLabel(const PadInput& in) {
  // clang-format off
  static const char* const kButtons[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB",
                                         "D-pad \u2191", "D-pad \u2193", "D-pad \u2190", "D-pad \u2192",
                                         "Misc", "Paddle 1", "Paddle 2", "Paddle 3", "Paddle 4", "Touchpad"};
  // clang-format on
  const bool plus = in.kind == PadInput::Kind::AxisPositive;
  // Buttons are folded into case -1. An axis input with index -1 lands there too, but fails the
  // range check and gives "?".
  switch (in.kind == PadInput::Kind::Button ? -1 : in.index) {
    case -1:
      return in.index >= 0 && in.index < static_cast<int>(std::size(kButtons)) ? kButtons[in.index] : "?";
    case SDL_CONTROLLER_AXIS_LEFTX:
      return plus ? "LS \u2192" : "LS \u2190";
    case SDL_CONTROLLER_AXIS_LEFTY:
      return plus ? "LS \u2191" : "LS \u2193";
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return plus ? "RS \u2192" : "RS \u2190";
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return plus ? "RS \u2191" : "RS \u2193";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return "LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return "RT";
    default:
      return "?";
  }
}

std::optional<PadInput> PadInputFromName(std::string_view name) {
  // SDL wants a terminated string, which a string_view does not promise.
  const std::string s(name);
  if (const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(s.c_str());
      b != SDL_CONTROLLER_BUTTON_INVALID)
    return Button(b);
  // "leftx-" splits into the axis "leftx" and a minus sign, and comes out as Minus(leftx).
  const bool signedAxis = !s.empty() && (s.back() == '+' || s.back() == '-');
  const std::string axisName = signedAxis ? s.substr(0, s.size() - 1) : s;
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(axisName.c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
  const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // Exactly one of the two must hold: a trigger without a sign, or a stick axis with one. The next
  // line can then take the last character as the sign whenever the axis is not a trigger.
  if (trigger == signedAxis) return std::nullopt;  // "lefttrigger", "leftx+": never "leftx", "lefttrigger-"
  return (trigger || s.back() == '+') ? Plus(a) : Minus(a);
}

// Used in the file as well as for reading, so names must stay distinct and stable. Letters,
// digits, function keys and keypad digits are worked out from their distance to the first of their
// run, which needs each run to be unbroken in KeyCode: four past F1 gives "F5". A key with no name
// gives an empty string.
std::string KeyName(KeyCode key) {
  const int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z)
    return std::string(1, static_cast<char>('A' + k - int(KeyCode::A)));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return std::string(1, static_cast<char>('0' + k - int(KeyCode::Alpha0)));
  if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(k - int(KeyCode::F1) + 1);
  if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
    return "Keypad " + std::to_string(k - int(KeyCode::Keypad0));
  for (const auto& [code, name] : kKeyNames)
    if (code == key) return name;
  return "";
}

// Tries KeyName on each code between None and Count, so the two directions cannot drift apart and
// a key named there can be read back at once. The match is exact, including case.
std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (KeyName(static_cast<KeyCode>(k)) == name) return static_cast<KeyCode>(k);
  return std::nullopt;
}

// The default profile has to exist from the start, since Pad falls back to it without checking
// that it was found.
Bindings::Bindings() : keys_(DefaultKeys()) { pads_.emplace(std::string(kDefaultPad), DefaultPad()); }

const PadProfile& Bindings::Pad(std::string_view type) const {
  auto it = pads_.find(type);
  return it != pads_.end() ? it->second : pads_.find(kDefaultPad)->second;
}

PadProfile& Bindings::OwnProfile(const std::string& type) {
  auto it = pads_.find(type);
  if (it == pads_.end()) {
    // The copy takes the default profile's tuning along with its inputs, and later changes to the
    // default no longer reach it.
    it = pads_.emplace(type, Pad(kDefaultPad)).first;
    const auto name = names_.find(type);
    // The copy also brought the default's mapping name, so it is replaced by the one TypeFor noted
    // for this type, or cleared.
    it->second.mappingName = name != names_.end() ? name->second : std::string();
  }
  return it->second;
}

// Picks the profile key for a connected controller. A guid with its own profile uses that;
// otherwise a profile with the same mapping name is shared: if "g1" has a profile named "Pad X", a
// new "g2" with that name gets "g1". Failing both, the guid itself is returned, and Pad answers
// with the default profile until something is bound for it.
std::string Bindings::TypeFor(const std::string& guid, const std::string& mappingName) {
  if (guid.empty() || guid == kDefaultPad) return std::string(kDefaultPad);
  // Noted before any return below, so that OwnProfile can put the name on a profile made later; a
  // profile without it could not be matched by name.
  if (!mappingName.empty()) names_[guid] = mappingName;
  if (pads_.count(guid) || mappingName.empty()) return guid;
  for (const auto& [type, profile] : pads_)
    if (profile.mappingName == mappingName) return type;
  return guid;
}

std::optional<Action> Bindings::KeyConflict(Action a, KeyCode key) const { return Conflict(keys_, a, key); }

// Only looks: a type without its own profile is checked against the default one, and none is
// created. BindPad does create it.
std::optional<Action> Bindings::PadConflict(const std::string& type, Action a, const PadInput& input) const {
  return Conflict(Pad(type).inputs, a, input);
}

void Bindings::BindKey(Action a, KeyCode key) {
  // None and Count mark the ends of the key range and are not keys, so binding them does nothing.
  if (key != KeyCode::None && key != KeyCode::Count) Bind(keys_, a, key);
}

void Bindings::BindPad(const std::string& type, Action a, const PadInput& input) {
  Bind(OwnProfile(type).inputs, a, input);
}

void Bindings::ResetKeys() { keys_ = DefaultKeys(); }

// The default profile is replaced and never erased, because Pad depends on it. Any other type
// loses its own profile and follows the default profile again, with whatever was rebound there.
void Bindings::ResetPad(const std::string& type) {
  if (type == kDefaultPad)
    pads_[std::string(kDefaultPad)] = DefaultPad();
  else
    pads_.erase(type);
}

std::string Bindings::ToJson() const {
  Json keys = Json::object();
  for (int i = 0; i < kActionCount; ++i) {
    Json list = Json::array();
    for (KeyCode k : keys_[i]) list.push_back(KeyName(k));
    keys[kActionNames[i]] = list;
  }
  Json pads = Json::object();
  for (const auto& [type, profile] : pads_) {
    Json p = Json::object();
    for (int i = 0; i < kActionCount; ++i) {
      Json list = Json::array();
      // Full lists are written for every profile, not just differences from the default, so a
      // type's own profile stays as it was even if the default changes.
      for (const PadInput& in : profile.inputs[i]) list.push_back(PadInputName(in));
      p[kActionNames[i]] = list;
    }
    p["tuning"] = TuningJson(profile.tuning);
    if (!profile.mappingName.empty()) p["name"] = profile.mappingName;
    pads[type] = p;
  }
  // The braces around the two tilt numbers make a JSON array, which is the two-element form
  // FromJson looks for. FromJson checks that "version" is present but not its value.
  const Json root = {{"version", 1},
                     {"keyboard", keys},
                     {"controllers", pads},
                     {"tilt", {{"centre", {tiltCentre.x, tiltCentre.y}}}}};
  return root.dump(2) + "\n";
}

// Refuses only text that is not JSON, not an object or has no version. Past that point a bad part
// is skipped and its default kept, so one wrong entry does not cost the rest.
std::optional<Bindings> Bindings::FromJson(const std::string& text, std::string* error) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("version")) {
    if (error) *error = root.is_discarded() ? "not JSON" : "not a bindings file (no version)";
    return std::nullopt;
  }
  Bindings b;
  if (root.contains("keyboard")) ReadLists(root["keyboard"], b.keys_, KeyFromName);
  if (root.contains("controllers") && root["controllers"].is_object()) {
    for (const auto& [type, p] : root["controllers"].items()) {
      if (!p.is_object()) continue;
      PadProfile& profile = b.OwnProfile(type);
      // The "tuning" and "name" entries sit beside the actions in the same object; ReadLists looks
      // up action names only and passes over them.
      ReadLists(p, profile.inputs, PadInputFromName);
      if (p.contains("tuning")) profile.tuning = TuningFrom(p["tuning"]);
      // This object has seen no controller yet, so OwnProfile left the name empty. Taking it from
      // the file is what lets TypeFor match a profile by name after a restart.
      if (p.contains("name") && p["name"].is_string()) profile.mappingName = p["name"].get<std::string>();
    }
  }
  if (root.contains("tilt") && root["tilt"].is_object() && root["tilt"].contains("centre")) {
    const Json& c = root["tilt"]["centre"];
    if (c.is_array() && c.size() == 2 && c[0].is_number() && c[1].is_number()) {
      const Vec2 v{c[0].get<float>(), c[1].get<float>()};
      // Both numbers must be finite or the default centre stays; each is then held within 0.9
      // either way, so {1.5, 0.2} becomes {0.9, 0.2}.
      if (std::isfinite(v.x) && std::isfinite(v.y))
        b.tiltCentre = {std::clamp(v.x, -0.9f, 0.9f), std::clamp(v.y, -0.9f, 0.9f)};
    }
  }
  return b;
}

Bindings Bindings::Load(const std::string& path) {
  const std::optional<std::string> text = ReadFile(path);
  // No file is normal, as on a first run, so the defaults are used without a log line.
  if (!text) return Bindings{};
  std::string error;
  if (std::optional<Bindings> b = FromJson(*text, &error)) return *b;
  // Moved away before the defaults are returned, so a later Save to this path does not write over
  // the damaged text.
  const std::string aside = SetAside(path);
  Log::Warning(Str("controls: ", path, " is damaged (", error, "); set aside as ",
                   aside.empty() ? std::string("nothing") : aside, ", default bindings used"));
  return Bindings{};
}

bool Bindings::Save(const std::string& path) const {
  std::string error;
  if (WriteFileAtomic(path, ToJson(), 0644, &error)) return true;
  Log::Warning(Str("controls: cannot write ", path, ": ", error));
  return false;
}

}  // namespace moto
